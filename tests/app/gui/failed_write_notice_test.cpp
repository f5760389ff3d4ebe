#include "app/gui/failed_write_notice.h"

#include <QLineEdit>

#include <filesystem>

#include "app/gui/app_services.h"
#include "fake_messages.h"
#include "search/gui/control_settings.h"
#include "search/tab_settings.h"
#include "settings_fixture.h"

namespace orvanix::test {
namespace {

// The window tells the first failed write of the run in a box naming the file and
// the reason, and only the first.
class FailedWriteNotice : public SettingsFixture {
protected:
    FailedWriteNotice() {
        resetFailedWrites();
        appServices(window).setMessages(std::make_unique<FakeMessages>(messages));
        attachFailedWriteNotice(window);
    }
    ~FailedWriteNotice() override {
        setFailedWriteNotice(nullptr);
        resetFailedWrites();
    }

    FakeMessages::Log messages;
};

TEST_F(FailedWriteNotice, TheFirstFailedWriteIsShownOnce) {
    // A folder where config.ini should be: no write can replace it, not even root's.
    std::filesystem::create_directory(configPath());
    auto* box = control<QLineEdit>(keywordSettings().front().control);
    QTest::keyClick(box, Qt::Key_A);
    // Shown after the handler whose write failed, never inside it.
    EXPECT_TRUE(messages.shown.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.shown.isEmpty(); }, 5000));
    const QString shown = messages.shown.front();
    EXPECT_TRUE(shown.startsWith(kFailedWriteTitle + "|")) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QString::fromStdString(configPath()))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(u("Is a directory"))) << shown.toStdString();

    QTest::keyClick(box, Qt::Key_B);
    QTest::qWait(50);
    EXPECT_EQ(messages.shown.size(), 1);
}

TEST_F(FailedWriteNotice, WritesThatSucceedShowNothing) {
    QTest::keyClick(control<QLineEdit>(keywordSettings().front().control), Qt::Key_A);
    QTest::qWait(50);
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_TRUE(configExists());
}

}  // namespace
}  // namespace orvanix::test
