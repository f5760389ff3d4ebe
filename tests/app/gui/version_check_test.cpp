#include "app/gui/version_check_worker.h"

#include <QSignalSpy>
#include <QTabBar>

#include <future>
#include <mutex>
#include <optional>

#include "app/gui/app_services.h"
#include "app/gui/startup.h"
#include "app/version_check.h"
#include "fake_messages.h"
#include "settings_fixture.h"
#include "support/fixture_server.h"

namespace orvanix::test {
namespace {

const char* const kVersionFile = "/orvlune/banben.txt";
const char* const kUsagePage = "/orvlune/tj.html";

bool requested(const FixtureServer& server, const char* path) {
    for (const RecordedRequest& request : server.requests()) {
        if (request.method() == "GET" && request.path() == path) return true;
    }
    return false;
}

// The real window started as the program starts it, its maker's host a fixture
// server on 127.0.0.1, its message boxes and desktop recorded.
class VersionCheck : public SettingsFixture {
protected:
    VersionCheck() {
        AppServices& services = appServices(window);
        services.setMakerHost(server.hostAndPort());
        services.setMessages(std::make_unique<FakeMessages>(messages));
        QObject::connect(&services, &AppServices::versionCheckEnded, &services,
                         [this](int verdict) { ended.push_back(verdict); });
    }
    ~VersionCheck() override {
        // A hung reply ends with the server; the check must be over before the
        // window goes.
        server.stop();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !ended.empty(); }, 20000));
    }

    // Runs the created handler and waits until the check has ended.
    std::optional<VersionVerdict> startAndWait() {
        runCreatedHandler(window, processState());
        if (!QTest::qWaitFor([&] { return !ended.empty(); }, 20000)) return std::nullopt;
        return static_cast<VersionVerdict>(ended.front());
    }

    FixtureServer server;
    FakeMessages::Log messages;
    std::vector<int> ended;
};

struct VersionCase {
    const char* what;
    std::string file;  // the version file's bytes
    VersionVerdict verdict;
    const char* notice;  // the box's text, UTF-8; nullptr: no box
    const char* opened;  // the address handed to the browser; nullptr: none
    friend void PrintTo(const VersionCase& c, std::ostream* out) { *out << c.what; }
};

class VersionCheckCases : public VersionCheck, public testing::WithParamInterface<VersionCase> {};

TEST_P(VersionCheckCases, ActsOnTheVersionFile) {
    const VersionCase& c = GetParam();
    server.route(kVersionFile, FixtureResponse::page(c.file, "text/plain"));
    server.route(kUsagePage, FixtureResponse::page("<html></html>"));
    QSignalSpy closed(&window, &MainWindow::closed);

    ASSERT_EQ(startAndWait(), c.verdict);
    const bool closes = c.notice != nullptr;
    EXPECT_EQ(messages.shown, closes ? QStringList{u("升级提示|") + u(c.notice)} : QStringList{});
    EXPECT_EQ(shell.opened, c.opened ? QStringList{u(c.opened)} : QStringList{});
    EXPECT_EQ(closed.count(), closes ? 1 : 0);
    EXPECT_EQ(window.isVisible(), !closes);
    // The usage page was requested too, whatever the file said.
    EXPECT_TRUE(server.waitForRequests(2, std::chrono::seconds(10)));
    EXPECT_TRUE(requested(server, kUsagePage));
}

const std::string kTitle = gbk("★Orvanix★V2.5");
const char* const kNewer = "有新版本啦!功能更强大,快来下载吧!::>_<::";
const char* const kError = "版本检测出现错误!请联系作者QQ:80012345";
const char* const kDownload = "http://dl.example/orvanix-2.6.zip";

INSTANTIATE_TEST_SUITE_P(
    Files, VersionCheckCases,
    testing::Values(
        VersionCase{"current", kTitle + "\r\n" + kDownload + "\r\n", VersionVerdict::current,
                    nullptr, nullptr},
        VersionCase{"title with a trailing blank", kTitle + " \r\n" + kDownload,
                    VersionVerdict::newer, kNewer, kDownload},
        VersionCase{"error on line 3", kTitle + "\r\n" + kDownload + "\r\n" + gbk("服务器错误"),
                    VersionVerdict::error, kError, nullptr},
        VersionCase{"LF-only lines are one line, without a line 2",
                    kTitle + "\n" + kDownload + "\n", VersionVerdict::newerWithoutLine2, nullptr,
                    nullptr},
        VersionCase{"empty reply", "", VersionVerdict::noAnswer, nullptr, nullptr},
        VersionCase{"newer without line 2", gbk("★Orvanix★V2.6"), VersionVerdict::newerWithoutLine2,
                    nullptr, nullptr},
        VersionCase{"line 2 not a web address", gbk("★Orvanix★V2.6") + "\r\nftp://dl.example/a",
                    VersionVerdict::newer, kNewer, nullptr},
        VersionCase{"text ends at a zero byte",
                    gbk("★Orvanix★V2.6") + "\r\n" + kDownload + std::string(1, '\0') + gbk("错误"),
                    VersionVerdict::newer, kNewer, kDownload}));

// A maker's host that never answers holds only the check: the window is up and
// answers the user meanwhile, and when the fetch fails the program runs on.
TEST_F(VersionCheck, HangingHostDelaysOnlyTheCheck) {
    server.route(kVersionFile, FixtureResponse::hang());
    server.route(kUsagePage, FixtureResponse::hang());
    runCreatedHandler(window, processState());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isVisible(); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return requested(server, kVersionFile); }, 10000));

    QTabBar* bar = window.tabs().tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    EXPECT_EQ(window.tabs().currentIndex(), 1);
    EXPECT_EQ(window.statusBar().part(5), u("海量资源随心搜索,离线下载在线观看更方便.你懂得!"));
    QTest::keyClicks(control<QLineEdit>("编辑框_搜索的内容1"), "dune");
    EXPECT_EQ(readSetting({setting::kMagnet, setting::kKeywordKey}), "dune");
    EXPECT_TRUE(ended.empty());  // still waiting for the file

    server.stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ended.empty(); }, 20000));
    EXPECT_EQ(static_cast<VersionVerdict>(ended.front()), VersionVerdict::noAnswer);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(messages.shown.isEmpty());
}

// The window may go while the check waits (the user closed it); the check then
// finds it gone and does nothing more.
TEST(VersionCheckWindowGone, CheckEndsQuietly) {
    FixtureServer server;
    server.route(kVersionFile, FixtureResponse::hang());
    FakeMessages::Log messages;
    FakeShell::Log shell;
    auto window = std::make_unique<MainWindow>();
    window->setShell(std::make_unique<FakeShell>(shell));
    appServices(*window).setMakerHost(server.hostAndPort());
    appServices(*window).setMessages(std::make_unique<FakeMessages>(messages));

    std::promise<void> restored;
    restored.set_value();
    ASSERT_TRUE(startVersionCheck(*window, processState(), restored.get_future().share()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return requested(server, kVersionFile); }, 10000));
    ASSERT_FALSE(startupLockFree());

    window.reset();
    server.stop();
    EXPECT_TRUE(QTest::qWaitFor(startupLockFree, 20000));
    QTest::qWait(100);  // the worker's last request to the GUI thread
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_TRUE(shell.opened.isEmpty());
}

}  // namespace
}  // namespace orvanix::test
