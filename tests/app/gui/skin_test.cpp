#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>

#include <cmath>
#include <filesystem>

#include "app/gui/app_services.h"
#include "app/gui/skin_style.h"
#include "app/gui/skin_table.h"
#include "app/gui/startup.h"
#include "settings_fixture.h"
#include "support/fixture_server.h"
#include "support/temp_dir.h"
#include "tests/app/fake_process.h"

namespace orvanix::test {
namespace {

// The real window started as the program starts it; the application's look is
// put back afterwards, so later tests see the plain style.
class SkinFixture : public SettingsFixture {
protected:
    SkinFixture() {
        maker.route("/orvlune/banben.txt", FixtureResponse::page(gbk("★Orvanix★V2.5")));
        appServices(window).setMakerHost(maker.hostAndPort());
        QObject::connect(&appServices(window), &AppServices::versionCheckEnded, &window,
                         [this] { checkEnded = true; });
    }
    ~SkinFixture() override {
        maker.stop();
        EXPECT_TRUE(QTest::qWaitFor([&] { return checkEnded; }, 20000));
        qApp->setStyleSheet(sheetBefore);
        QApplication::setPalette(paletteBefore);
    }

    // Runs the created handler and waits until the window is up and the start-up
    // workers are done.
    void start() {
        runCreatedHandler(window, processState());
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.isVisible() && checkEnded; }, 20000));
    }

    // The colour the window shows in its margin beside the tab control.
    QColor windowMargin() { return window.grab().toImage().pixelColor(3, 300); }

    FixtureServer maker;
    bool checkEnded = false;
    const QString sheetBefore = qApp->styleSheet();
    const QPalette paletteBefore = QApplication::palette();
};

struct StoredSkin {
    const char* stored;  // 全局/皮肤; nullptr: no such key
    int number;          // the skin applied; 0: none
    int comboIndex;
    friend void PrintTo(const StoredSkin& c, std::ostream* out) {
        *out << (c.stored ? c.stored : "(missing)");
    }
};

class SkinAtStart : public SkinFixture, public testing::WithParamInterface<StoredSkin> {};

// The stored index S gives skin number S + 1, for every number up to 33 though
// the combo offers five; other numbers apply no skin and show no message.
TEST_P(SkinAtStart, StoredIndexPlusOne) {
    const StoredSkin& c = GetParam();
    if (c.stored) setConfig("[" + gbk("全局") + "]\r\n" + gbk("皮肤") + "=" + c.stored + "\r\n");
    const QString sentinel = QStringLiteral("/* no skin */");
    qApp->setStyleSheet(sentinel);
    const QColor plainMargin = windowMargin();

    start();
    EXPECT_EQ(control<QComboBox>("组合框_皮肤")->currentIndex(), c.comboIndex);
    if (c.number == 0) {
        EXPECT_EQ(qApp->styleSheet(), sentinel);
        EXPECT_EQ(windowMargin(), plainMargin);
        return;
    }
    const std::optional<SkinColors> colors = skinColors(c.number);
    ASSERT_TRUE(colors);
    EXPECT_EQ(qApp->styleSheet(), skinStyleSheet(*colors));
    EXPECT_EQ(windowMargin(), QColor(colorOf(*colors, SkinRole::window)));
    // The magnet page's hint takes the skin's warning colour.
    auto* hint = control<QLabel>("透明标签_提示");
    ASSERT_TRUE(hint);
    hint->ensurePolished();
    EXPECT_EQ(hint->palette().color(QPalette::WindowText),
              QColor(colorOf(*colors, SkinRole::warning)));
}

INSTANTIATE_TEST_SUITE_P(Stored, SkinAtStart,
                         testing::Values(StoredSkin{nullptr, 1, 0}, StoredSkin{"7", 8, 4},
                                         StoredSkin{"40", 0, 4}, StoredSkin{"-1", 0, -1},
                                         StoredSkin{"2.9", 3, 2}, StoredSkin{"32", 33, 4}));

// Relative luminance and contrast ratio as the web's accessibility guidelines
// define them.
double luminance(QRgb rgb) {
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) +
           0.0722 * channel(qBlue(rgb));
}

double contrast(QRgb a, QRgb b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Every skin, the generated variants included, keeps its text readable.
TEST(SkinTable, EveryTextIsReadableOnItsBackground) {
    struct Pair {
        SkinRole text, background;
        double least;
    };
    const Pair pairs[] = {
        {SkinRole::text, SkinRole::window, 4.5},
        {SkinRole::text, SkinRole::panel, 4.5},
        {SkinRole::text, SkinRole::base, 4.5},
        {SkinRole::text, SkinRole::alternate, 4.5},
        {SkinRole::text, SkinRole::tab, 4.5},
        {SkinRole::buttonText, SkinRole::button, 4.5},
        {SkinRole::buttonText, SkinRole::buttonHover, 4.5},
        {SkinRole::headerText, SkinRole::header, 4.5},
        {SkinRole::statusText, SkinRole::status, 4.5},
        {SkinRole::accentText, SkinRole::accent, 3.0},
        {SkinRole::dimText, SkinRole::base, 2.0},
        {SkinRole::warning, SkinRole::panel, 4.5},  // the magnet page's hint, in small type
    };
    for (int number = 1; number <= kSkinCount; ++number) {
        const std::optional<SkinColors> colors = skinColors(number);
        ASSERT_TRUE(colors) << number;
        for (const Pair& pair : pairs) {
            EXPECT_GE(contrast(colorOf(*colors, pair.text), colorOf(*colors, pair.background)),
                      pair.least)
                << "skin " << number << ": " << skinToken(pair.text) << " on "
                << skinToken(pair.background);
        }
    }
}

// Picking an item of 组合框_皮肤 stores its index and restarts the program.
class SkinChange : public SkinFixture {
protected:
    SkinChange() {
        processState().executableName = "orvanix";
        writeBytes(dir.file("orvanix"), "program");
        appServices(window).setProcess(std::make_unique<FakeProcess>(process));
    }

    // Opens the combo's list and clicks the item, as the user does.
    void pick(const char* item) {
        auto* combo = control<QComboBox>("组合框_皮肤");
        combo->showPopup();
        QAbstractItemView* list = combo->view();
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }, 5000));
        const QModelIndex index = combo->model()->index(combo->findText(u(item)), 0);
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
    }

    std::string batch() const { return readBytes(dir.file("Restart.bat")); }

    FakeProcess::Log process;
};

TEST_F(SkinChange, PickingASkinRestartsTheProgram) {
    start();
    pick("皮肤三");
    EXPECT_EQ(readSetting(setting::kSkin), "2");
    EXPECT_EQ(
        batch(),
        "@echo off \r\n@ping 127.0.0.1 -n 2 >nul\r\nstart \"\" \"orvanix\"\r\ndel Restart.bat");
    ASSERT_EQ(process.started.size(), 1u);
    EXPECT_EQ(process.directories[0], dir.path());
    EXPECT_EQ(process.ended, 1);
}

// Restart.bat cannot be written (a folder of that name is in the way, which
// stops root too): the program stays, in its present skin, and the new index
// applies at the next start.
TEST_F(SkinChange, UnwritableRunDirectoryKeepsTheProgramRunning) {
    std::filesystem::create_directory(dir.file("Restart.bat"));
    start();
    const QString sheet = qApp->styleSheet();
    pick("皮肤五");
    EXPECT_EQ(readSetting(setting::kSkin), "4");
    EXPECT_TRUE(process.started.empty());
    EXPECT_EQ(process.ended, 0);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(control<QComboBox>("组合框_皮肤")->currentText(), u("皮肤五"));
    EXPECT_EQ(qApp->styleSheet(), sheet);
}

}  // namespace
}  // namespace orvanix::test
