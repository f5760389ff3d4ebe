// The keyword boxes' history in the real window (offscreen): what a search start
// records, what the box offers, and "清除搜索历史".
#include <gtest/gtest.h>
#include <QCompleter>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <memory>

#include "app/gui/event_map.h"
#include "app/gui/main_window.h"
#include "base/file_locations.h"
#include "base/process_state.h"
#include "base/whole_file.h"
#include "fake_shell.h"
#include "search/gui/keyword_completion.h"
#include "search/gui/search_control.h"
#include "search/gui/search_tab_widgets.h"
#include "search/keyword_history.h"
#include "search/search_tabs.h"
#include "support/scoped_file_locations.h"
#include "support/temp_dir.h"
#include "window_controls.h"

namespace orvanix {
namespace {

// Keywords and the clear caption are written as UTF-8 literals, so they are read with fromUtf8 to
// keep the Chinese text intact.
QString u(const char* text) {
    return QString::fromUtf8(text);
}

// Each test gets its own temporary folder that the file locations point at, so the history file
// starts absent and nothing is shared between tests; the shell is faked and its calls land in
// `shell`.
class KeywordCompletionTest : public testing::Test {
protected:
    KeywordCompletionTest() {
        window.setShell(std::make_unique<test::FakeShell>(shell));
        // Done before the loop below, which reaches the pages' control through searchPages().
        attachSearch(window, processState());
        // Only the start steps are looked at here: no worker goes to the network.
        for (int tab = 0; tab < kSearchTabs; ++tab)
            window.searchPages().control->setEngine(tab, {});
    }

    // Looks the box up by the object name the tab's widget table gives and dereferences it, so the
    // box has to exist on that tab.
    QLineEdit& box(int tab) {
        return *findControl<QLineEdit>(window, u(tabWidgets(tab).controls.keywordBox));
    }
    // The click runs the start steps, which record the keyword; stopping straight after leaves no
    // run going into the next call.
    void search(int tab, const QString& keyword) {
        box(tab).setText(keyword);
        findControl<QPushButton>(window, u(tabWidgets(tab).controls.startButton))->click();
        window.searchPages().control->stop(tab);
    }
    KeywordCompletion& history(int tab) { return *window.searchPages()[tab].history; }

    // The folder and the redirected locations are declared before the window, so they exist when
    // it is built and outlive it when members are destroyed in reverse order.
    test::TempDir dir;
    test::ScopedFileLocations files{dir.path()};
    test::FakeShell::Log shell;
    MainWindow window;
};

// Trace for the magnet tab: 中文, b, then 中文 again moves 中文 to the front instead of adding it twice;
// "share" goes to its own tab only; Return in the box starts a search too, so the list reads {"by
// enter", 中文, b}.
TEST_F(KeywordCompletionTest, EachTabOffersItsLastTwentyDistinctKeywordsNewestFirst) {
    search(kMagnetTab, u("中文"));
    search(kMagnetTab, "b");
    search(kMagnetTab, u("中文"));
    search(kShareTab, "share");
    box(kMagnetTab).setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    box(kMagnetTab).setText("by enter");
    // A Return key press sent straight to the box starts a search the same way the start button
    // does.
    QCoreApplication::sendEvent(&box(kMagnetTab), &enter);
    window.searchPages().control->stop(kMagnetTab);
    EXPECT_EQ(history(kMagnetTab).keywords(), QStringList({"by enter", u("中文"), "b"}));
    EXPECT_EQ(history(kShareTab).keywords(), QStringList({"share"}));
    EXPECT_TRUE(history(kShoppingTab).keywords().isEmpty());
    QCompleter* completer = box(kMagnetTab).completer();
    ASSERT_NE(completer, nullptr);
    // The prefix is upper case while the entry starts with "b", so a match shows that completion
    // ignores case here.
    completer->setCompletionPrefix("B");
    EXPECT_EQ(completer->currentCompletion(), "by enter");

    // Twenty-five new keywords k0 to k24 on top of the three older ones: newest first, at most 20
    // are kept, so k24 down to k5 stay and k0 to k4 and the older three drop.
    for (int i = 0; i < 25; ++i) search(kMagnetTab, QString("k%1").arg(i));
    const QStringList kept = history(kMagnetTab).keywords();
    ASSERT_EQ(kept.size(), 20);
    EXPECT_EQ(kept.front(), "k24");
    EXPECT_EQ(kept.back(), "k5");

    // A new window reads them back from history.ini beside config.ini.
    const std::string path = fileLocations().historyFile();
    EXPECT_EQ(path, dir.path() + "/history.ini");
    // A second window with search attached reads the same file back, so its magnet history must
    // equal the twenty kept above.
    MainWindow again;
    attachSearch(again, processState());
    EXPECT_EQ(again.searchPages()[kMagnetTab].history->keywords(), kept);
}

TEST_F(KeywordCompletionTest, TheContextMenuClearsTheTabsHistoryOnly) {
    search(kMagnetTab, "one");
    search(kNetdiskTab, "two");
    // The test owns the returned menu and frees it when the unique_ptr goes out of scope.
    const std::unique_ptr<QMenu> menu(history(kMagnetTab).contextMenu());
    QAction* clear = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text() == u("清除搜索历史")) clear = action;
    }
    ASSERT_NE(clear, nullptr);
    // The clear item has to be the menu's last entry, after whatever else the box's menu offers.
    EXPECT_EQ(menu->actions().back(), clear);
    EXPECT_TRUE(clear->isEnabled());
    clear->trigger();
    EXPECT_TRUE(history(kMagnetTab).keywords().isEmpty());
    // Clearing also empties the magnet tab's section in the history file, not just the list in
    // memory.
    EXPECT_TRUE(
        readKeywordHistory(fileLocations().historyFile(), searchTab(kMagnetTab).settingsSection)
            .empty());
    // The other tab keeps its keyword, since clearing acts on one tab's history.
    EXPECT_EQ(history(kNetdiskTab).keywords(), QStringList({"two"}));
    // Nothing else of the program went to the file.
    EXPECT_FALSE(std::filesystem::exists(fileLocations().settingsFile()));
}

}  // namespace
}  // namespace orvanix
