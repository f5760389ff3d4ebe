// "发送到下载器" in the magnet tab's menu and Ctrl+D, in the real window
// (offscreen), against a real aria2 daemon on a loopback port.

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QMenu>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>

#include "app/gui/event_map.h"
#include "app/gui/main_window.h"
#include "base/process_state.h"
#include "fake_shell.h"
#include "list_cells.h"
#include "search/gui/search_control.h"
#include "search/magnet_sources.h"
#include "search/search_tabs.h"
#include "support/fixture_server.h"
#include "support/temp_dir.h"
#include "tests/downloads/torrent_daemons.h"
#include "web/setting_values.h"
#include "window_controls.h"

namespace orvanix {
namespace {

// Checks the magnet tab's send-to-downloader menu item and its Ctrl+D key in a shown main window,
// with the fake shell standing in for the desktop. The fixture turns off every search engine,
// fills three magnet rows and switches to the magnet tab. Each test first writes its own
// endpoints.ini, with an aria2 section pointing at a real loopback daemon or a fixture server, or
// with no downloader at all, and only then opens the menu or sends. Results are read from
// status-bar part 1 and its tooltip, from the hashes the daemon lists, and from the fake shell's
// log.
QString u(const char* text) {
    return QString::fromUtf8(text);
}

// kMenu is the control name of the magnet list's menu and kItem the text of its send item;
// findMenuItem looks the action up by these two.
constexpr const char* kMenu = "磁链超级列表框";
constexpr const char* kItem = "发送到下载器";
// Each hash is 40 copies of one letter (c, d, e for rows 0 to 2), so the first test can rebuild
// the expected daemon hash as std::string(40, letter).
const char* const kLinks[] = {
    "magnet:?xt=urn:btih:cccccccccccccccccccccccccccccccccccccccc&dn=one",
    "magnet:?xt=urn:btih:dddddddddddddddddddddddddddddddddddddddd&dn=two",
    "magnet:?xt=urn:btih:eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee&dn=three",
};

// Points ORVANIX_ENDPOINTS at a file of the test's own while it lives.
class EndpointsFile {
public:
    // Saves any earlier ORVANIX_ENDPOINTS, writes the text to endpoints.ini in a private temp
    // folder, and points the variable at that file, overwriting any old value.
    explicit EndpointsFile(const std::string& text) {
        if (const char* was = std::getenv("ORVANIX_ENDPOINTS")) before_ = was;
        test::writeBytes(dir_.file("endpoints.ini"), text);
        ::setenv("ORVANIX_ENDPOINTS", dir_.file("endpoints.ini").c_str(), 1);
    }
    // Puts back the value saved at construction, or removes the variable if there was none, so
    // later tests do not read a deleted file.
    ~EndpointsFile() {
        if (before_) {
            ::setenv("ORVANIX_ENDPOINTS", before_->c_str(), 1);
        } else {
            ::unsetenv("ORVANIX_ENDPOINTS");
        }
    }

private:
    // Members are destroyed after the destructor body, so the file stays on disk until the
    // variable has been restored.
    test::TempDir dir_;
    std::optional<std::string> before_;
};

// Builds a whole [downloader] section; aria2Section("U", "S") gives the lines kind = aria2, url =
// U, secret = S and paused = true.
std::string aria2Section(const std::string& url, const std::string& secret) {
    return "[downloader]\nkind = aria2\nurl = " + url + "\nsecret = " + secret +
           "\npaused = true\n";
}

class SendToDownloaderTest : public testing::Test {
protected:
    // Gives the window the fake shell, which logs into `shell`, attaches the search pages, and
    // gives every search tab an empty engine factory. It then appends rows "1" to "3", each with
    // one of kLinks in the magnet-link column, shows the window and switches to the magnet tab.
    SendToDownloaderTest() {
        window->setShell(std::make_unique<test::FakeShell>(shell));
        attachSearch(*window, processState());
        for (int tab = 0; tab < kSearchTabs; ++tab)
            window->searchPages().control->setEngine(tab, {});
        for (int i = 0; i < 3; ++i) {
            const int row = list().rows().appendRow(QString::number(i + 1));
            list().rows().setCell(row, kMagnetLink, u(kLinks[i]));
        }
        window->show();
        window->tabs().setCurrentIndex(kMagnetTab);
    }

    ReportList& list() { return findReportList(*window, u("超级列表框_磁链检索内容")); }
    QAction* item() { return findMenuItem(*window, u(kMenu), u(kItem)); }
    // Status-bar part 1 is where every send reports its outcome; its tooltip lists each link's
    // result.
    QString status() { return window->statusBar().part(1); }
    // Clears the selection, then selects whole rows one by one. shownIndex maps a model row to its
    // index in the view, so the selection holds exactly these rows.
    void select(std::initializer_list<int> rows) {
        list().clearSelection();
        for (const int row : rows) {
            list().selectionModel()->select(
                test::shownIndex(list(), row, 0),
                QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    // The menu as the user opens it, then closed again.
    void openMenu() {
        // Opens the menu as a user would at (10, 10) and lets events run while it is shown. The
        // menu is then hidden, leaving the item's enabled state and tooltip set as the open left
        // them.
        window->popUpAt(*findControl<QMenu>(*window, u(kMenu)), QPoint(10, 10));
        QApplication::processEvents();
        findControl<QMenu>(*window, u(kMenu))->hide();
    }
    void pressCtrlD() {
        // The shortcut only reaches the list when the window is active and the list has focus, so
        // both are waited for and asserted before the key is sent.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&*window));
        list().setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), &list());
        QTest::keyClick(&list(), Qt::Key_D, Qt::ControlModifier);
    }

    // Declared before `window`, so it is destroyed after the window and its fake shell.
    test::FakeShell::Log shell;
    // Held in an optional so a test can destroy the window partway through while a send is still
    // pending.
    std::optional<MainWindow> window{std::in_place};
};

// Sends rows 0 and 2 to a real aria2 daemon, checks the status, the per-link tooltip and the
// daemon's list, then sends row 0 again with Ctrl+D and expects the already-listed status.
TEST_F(SendToDownloaderTest, TwoSelectedRowsGoToARealDaemonThenCtrlDSaysDuplicate) {
    test::TorrentDaemon daemon(DownloaderKind::aria2);
    ASSERT_TRUE(daemon.ready()) << daemon.log();
    const EndpointsFile endpoints(aria2Section(daemon.url(), daemon.password()));

    openMenu();
    // With a downloader configured, the item is enabled once the menu has been opened.
    ASSERT_TRUE(item()->isEnabled());
    select({0, 2});
    item()->trigger();
    // Sending runs off the GUI thread, so the test polls for up to 20 s for the "sent" prefix and
    // prints the status if it never comes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return status().startsWith(u("已发送")); }, 20000))
        << status().toStdString();
    EXPECT_EQ(status(), u("已发送 2 条到 aria2"));
    const QString tip = window->statusBar().partToolTip(1);
    EXPECT_TRUE(tip.contains(u(kLinks[0]) + u("：已发送"))) << tip.toStdString();
    EXPECT_TRUE(tip.contains(u(kLinks[2]) + u("：已发送"))) << tip.toStdString();
    const auto hashes = daemon.listedHashes();
    for (const char letter : {'c', 'e'}) {
        EXPECT_NE(std::find(hashes.begin(), hashes.end(), std::string(40, letter)), hashes.end());
    }
    // Exactly two hashes: the unselected row 1 was not sent.
    EXPECT_EQ(hashes.size(), 2u);

    // The first row again, by key: the daemon has it.
    select({0});
    pressCtrlD();
    ASSERT_TRUE(QTest::qWaitFor([&] { return status() == u("已在下载列表中"); }, 20000))
        << status().toStdString();
    EXPECT_TRUE(shell.opened.isEmpty());  // nothing went to the desktop's handler
}

// An endpoints file with no [downloader] section greys out the item, points its tooltip at
// [downloader], and makes Ctrl+D set the hint status at once, with no wait.
TEST_F(SendToDownloaderTest, WithoutADownloaderTheItemIsGreyAndSaysWhereToSetOne) {
    const EndpointsFile endpoints("[endpoints]\n");
    openMenu();
    EXPECT_FALSE(item()->isEnabled());
    EXPECT_TRUE(item()->toolTip().contains(u("[downloader]")));
    select({1});
    pressCtrlD();
    EXPECT_EQ(status(), u("在 endpoints.ini 的 [downloader] 中设置下载器"));
}

// A server that never answers /jsonrpc keeps the send pending; destroying the window must still
// take under 2 s.
TEST_F(SendToDownloaderTest, TheWindowClosesAtOnceWhileADaemonKeepsItWaiting) {
    test::FixtureServer silent;
    silent.route("/jsonrpc", test::FixtureResponse::hang());
    const EndpointsFile endpoints(aria2Section(silent.baseUrl(), "whatever-secret"));
    openMenu();
    select({0, 1});
    item()->trigger();
    // Waits until the request has actually reached the server, so the window is closed while the
    // send is in flight.
    ASSERT_TRUE(silent.waitForRequests(1, std::chrono::seconds(10)));
    EXPECT_TRUE(status().startsWith(u("正在发送 2 条到 aria2")));
    // The GUI thread is free meanwhile: events are handled at once.
    const auto start = std::chrono::steady_clock::now();
    QApplication::processEvents();
    // Destroys the window while its worker is still blocked on the silent server.
    window.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // The stopped worker's result has no window to go to; nothing runs it.
    QTest::qWait(300);
}

// An indexer link carrying an API key is shown with the key masked, yet is copied and sent in
// full. The server returns the torrent only when the key is exact and 403 otherwise, so the daemon
// can list the torrent only if the whole link was used.
TEST_F(SendToDownloaderTest, AnIndexerLinkIsShownWithoutItsKeyButCopiedAndSentWhole) {
    test::TorrentDaemon daemon(DownloaderKind::aria2);
    ASSERT_TRUE(daemon.ready()) << daemon.log();
    const EndpointsFile endpoints(aria2Section(daemon.url(), daemon.password()));
    const std::string key = "indexer-key-5f1d";
    // Registers the key as a secret so the list and status bar mask it.
    rememberSecret(key);  // as reading [settings] does
    const test::TestTorrent torrent = test::makeTestTorrent("indexed.bin", "from the indexer");
    test::FixtureServer indexer;
    indexer.route("/dl", [&](const test::RecordedRequest& request) {
        return request.target() == "/dl?apikey=" + key
                   ? test::FixtureResponse::page(torrent.bytes, "application/x-bittorrent")
                   : test::FixtureResponse::status(403, "Invalid API Key");
    });
    const QString link = QString::fromStdString(indexer.url("/dl?apikey=" + key));
    const int row = list().rows().appendRow(u("4"));
    list().rows().setCell(row, kMagnetLink, link);

    const QModelIndex shown = test::shownIndex(list(), row, kMagnetLink);
    // The shown cell swaps the key for *** and the tooltip leaves it out, while the model cell
    // keeps the full link.
    EXPECT_EQ(shown.data(Qt::DisplayRole).toString(),
              QString::fromStdString(indexer.url("/dl?apikey=***")));
    EXPECT_FALSE(shown.data(Qt::ToolTipRole).toString().contains(QString::fromStdString(key)));

    list().setCurrentIndex(shown);
    select({row});
    findMenuItem(*window, u(kMenu), u("复制链接"))->trigger();
    // Copying puts the unmasked link on the clipboard.
    EXPECT_EQ(shell.clipboard, QStringList{link});

    openMenu();
    item()->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return status().startsWith(u("已发送")); }, 20000))
        << status().toStdString();
    EXPECT_EQ(status(), u("已发送 1 条到 aria2"));
    // The status tooltip names the link without its key.
    EXPECT_FALSE(window->statusBar().partToolTip(1).contains(QString::fromStdString(key)));
    const auto hashes = daemon.listedHashes();
    EXPECT_NE(std::find(hashes.begin(), hashes.end(), torrent.infoHash), hashes.end());
}

TEST_F(SendToDownloaderTest, WithoutADownloaderATorrentLinkIsSavedAndOpened) {
    const EndpointsFile endpoints("[endpoints]\n");
    // The download folder as the desktop names it, in a folder of the test's own.
    test::TempDir home;
    // user-dirs.dirs under XDG_CONFIG_HOME names the download folder, here home/dl, so the saved
    // file lands inside the test's temp folder.
    test::writeBytes(home.file("user-dirs.dirs"), "XDG_DOWNLOAD_DIR=\"" + home.file("dl") + "\"\n");
    // The old XDG_CONFIG_HOME is kept so it can be restored at the end of the test.
    const char* before = std::getenv("XDG_CONFIG_HOME");
    const std::optional<std::string> was =
        before ? std::optional<std::string>(before) : std::nullopt;
    ::setenv("XDG_CONFIG_HOME", home.path().c_str(), 1);

    const test::TestTorrent torrent = test::makeTestTorrent("saved.bin", "kept on disk");
    test::FixtureServer files;
    files.route("/a.torrent",
                test::FixtureResponse::page(torrent.bytes, "application/x-bittorrent"));
    files.route("/b.html", test::FixtureResponse::page("<html>no</html>"));
    const int first = list().rows().appendRow(u("4"));
    list().rows().setCell(first, kMagnetLink, QString::fromStdString(files.url("/a.torrent")));
    const int second = list().rows().appendRow(u("5"));
    list().rows().setCell(second, kMagnetLink, QString::fromStdString(files.url("/b.html")));

    list().setCurrentIndex(test::shownIndex(list(), first, kMagnetLink));
    findMenuItem(*window, u(kMenu), u("下载文件(必需安装迅雷或其它magnet工具)"))->trigger();
    const std::string saved = home.file("dl/" + torrent.infoHash + ".torrent");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shell.opened.isEmpty(); }, 20000));
    EXPECT_EQ(shell.opened,
              QStringList{QUrl::fromLocalFile(QString::fromStdString(saved)).toString()});
    EXPECT_EQ(test::readBytes(saved), torrent.bytes);

    // Empties the shell log so the second case sees only its own opens.
    shell = {};
    list().setCurrentIndex(test::shownIndex(list(), second, kMagnetLink));
    findMenuItem(*window, u(kMenu), u("下载文件(必需安装迅雷或其它magnet工具)"))->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return status().startsWith(u("不是种子文件")); }, 20000))
        << status().toStdString();
    EXPECT_TRUE(shell.opened.isEmpty());

    // Restores the saved XDG_CONFIG_HOME, or removes it if it was unset, so later tests see the
    // desktop folders as before.
    if (was) {
        ::setenv("XDG_CONFIG_HOME", was->c_str(), 1);
    } else {
        ::unsetenv("XDG_CONFIG_HOME");
    }
}

}  // namespace
}  // namespace orvanix
