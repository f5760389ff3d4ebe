// The goods tab in the real window (offscreen): searches started by the start button
// and by the sort headers against a fixture server, the list's menu, and the
// picture preview with the pointer and the shell faked.
#include <gtest/gtest.h>
#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <future>
#include <thread>

#include "app/gui/event_map.h"
#include "app/gui/main_window.h"
#include "base/process_state.h"
#include "fake_shell.h"
#include "list_cells.h"
#include "search/gui/goods_preview.h"
#include "search/gui/search_control.h"
#include "search/search_tabs.h"
#include "search/shopping_search.h"
#include "support/fixture_server.h"
#include "support/paths.h"
#include "web/curl_global.h"
#include "web/endpoints.h"
#include "window_controls.h"

namespace orvanix {
namespace {

using namespace std::chrono_literals;

// Tests the goods tab in a real offscreen main window against a fixture server. The server answers
// every /search with the same three-item page and serves pictures, one of them broken and one
// slow. The fixture points the shop host at that server, types "a b", picks a one-page count and
// shows the window. Tests cover searches started by the start button and by the price and sales
// headers, the list's menu, and the picture preview. The preview follows the fake shell's pointer
// on each timer tick and fetches a row's picture on a left click. holdUnsorted lets one test hold
// a search without a sort parameter until `release` is set. The destructor releases it, stops the
// server and waits for workers and picture fetches before the window goes.
QString u(const char* text) {
    return QString::fromUtf8(text);
}

// Reads a file from the goods fixtures; a missing file yields an empty string.
std::string fixture(const std::string& name) {
    return test::readWholeFile(test::fixturesDir() + "/goods/" + name).value_or("");
}

class ShoppingTabTest : public testing::Test {
protected:
    ShoppingTabTest() {
        clearSharedCookies();
        window.setShell(std::make_unique<test::FakeShell>(shell));
        attachSearch(window, processState());
        control = window.searchPages().control;
        Endpoints table;
        table.setHost(Endpoint::shop, server.hostAndPort());
        control->setHosts(table);
        server.route("/search", [this](const test::RecordedRequest& request) {
            // When holding is on, a request with no &sort= waits up to 20 s on the shared future,
            // leaving the unsorted search pending while a sorted one runs.
            if (holdUnsorted && request.target().find("&sort=") == std::string::npos) {
                released.wait_for(20s);
            }
            return test::FixtureResponse::page(fixture("page1.html"));
        });
        server.route("/img/red.png", test::FixtureResponse::page(fixture("red.png"), "image/png"));
        server.route("/img/blue.jpg",
                     test::FixtureResponse::page(fixture("blue.jpg"), "image/jpeg"));
        server.route("/img/broken.jpg",
                     test::FixtureResponse::page(fixture("broken.jpg"), "image/jpeg"));
        // Answers after 400 ms, so a later click's picture can arrive first.
        server.route("/img/slow.png", [](const test::RecordedRequest&) {
            std::this_thread::sleep_for(400ms);
            return test::FixtureResponse::page(fixture("red.png"), "image/png");
        });
        findControl<QLineEdit>(window, u("编辑框_搜索的内容_购物"))->setText(u("a b"));
        findControl<QComboBox>(window, u("组合框3"))->setCurrentIndex(0);  // "44": one page
        // A fixed position gives the preview tests a stable window frame for the list area.
        window.move(40, 30);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    ~ShoppingTabTest() override {
        // Releases any held /search handler before stopping the server, so the stop does not wait
        // out the 20 s hold.
        release.set_value();
        server.stop();
        // Workers and picture fetches end before the window goes.
        EXPECT_TRUE(QTest::qWaitFor(
            [] {
                return SearchControl::runningWorkers() == 0 && GoodsPreview::runningFetches() == 0;
            },
            15000));
    }

    ReportList& list() { return findReportList(window, u("超级列表框_商品搜索")); }
    QPushButton* startButton() { return findControl<QPushButton>(window, u("按钮_开始搜索_购物")); }
    QString status(int part) { return window.statusBar().part(part); }
    GoodsPreview& preview() { return *window.searchPages()[kShoppingTab].preview; }
    // The preview's polling timer, found by name; it runs only while the preview follows the
    // pointer.
    QTimer& timer() { return *window.findChild<QTimer*>(u("时钟1")); }
    QLabel* picture() {
        return preview().previewWindow()
                   ? preview().previewWindow()->findChild<QLabel*>(u("图片框1"))
                   : nullptr;
    }
    bool finished() {
        return QTest::qWaitFor(
            [this] { return status(1) == u("搜索完成") && SearchControl::runningWorkers() == 0; },
            10000);
    }
    void clickHeader(int column) {
        QHeaderView* header = list().horizontalHeader();
        const QPoint at(header->sectionViewportPosition(column) + 4, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }
    void trigger(const char* item) {
        QAction* action = findMenuItem(window, u("商品搜索"), u(item));
        ASSERT_NE(action, nullptr) << item;
        action->trigger();
    }
    // Rows whose picture cells hold these server paths ("" for an empty cell).
    void rowsWithPictures(std::initializer_list<const char*> paths) {
        list().rows().clear();
        for (const char* path : paths) {
            // Rows are numbered "1", "2" and so on, by the row count before each append.
            const int row = list().rows().appendRow(QString::number(list().rows().rowCount() + 1));
            const QString address = *path ? QString::fromStdString(server.url(path)) : QString();
            list().rows().setCell(row, kGoodsPicture, address);
        }
    }
    // A left click on row `row` (or on blank space below the rows for -1).
    void leftClick(int row) {
        // A row is clicked at the centre of its column-1 cell. For -1 the click lands 5 px above
        // the viewport's bottom at x = 20, with no current index, so no row is picked.
        const QPoint at = row >= 0 ? list().visualRect(test::shownIndex(list(), row, 1)).center()
                                   : QPoint(20, list().viewport()->height() - 5);
        if (row < 0) list().setCurrentIndex({});
        QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, at);
    }
    bool pictureArrived() {
        return QTest::qWaitFor([this] { return picture() && !picture()->pixmap().isNull(); },
                               10000);
    }

    test::FakeShell::Log shell;
    MainWindow window;
    SearchControl* control = nullptr;
    test::FixtureServer server;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    bool holdUnsorted = false;
};

TEST_F(ShoppingTabTest, StartSearchesTheKeywordsAddressAndListsTheGoods) {
    startButton()->click();
    EXPECT_FALSE(startButton()->isEnabled());
    ASSERT_TRUE(finished());
    ASSERT_EQ(server.requests().size(), 1u);
    // The keyword "a b" is sent with every byte percent-encoded, space included, and s=0 marks the
    // first page.
    EXPECT_EQ(server.requests()[0].target(), "/search?q=%61%20%62&s=0");
    EXPECT_EQ(list().rows().rowCount(), 3);
    EXPECT_EQ(list().rows().cell(0, kGoodsType), u("天猫商城"));
    EXPECT_EQ(status(3), u("3"));
    EXPECT_TRUE(startButton()->isEnabled());
}

TEST_F(ShoppingTabTest, OnlyThePriceAndSalesHeadersStartASortedSearch) {
    for (int column = 0; column < 9; ++column) {
        SCOPED_TRACE(column);
        server.clearRequests();
        // A marker status, so a header that starts nothing can be told apart from one that does.
        window.statusBar().setPart(1, u("空闲"));
        clickHeader(column);
        // Only the price column (ascending) and sales column (descending) add a sort parameter;
        // the other seven columns must leave the status and the server untouched for 50 ms.
        const char* suffix = column == kGoodsPrice   ? "&sort=price-asc"
                             : column == kGoodsSales ? "&sort=sale-desc"
                                                     : nullptr;
        if (!suffix) {
            QTest::qWait(50);
            EXPECT_EQ(status(1), u("空闲"));
            EXPECT_TRUE(server.requests().empty());
            continue;
        }
        EXPECT_EQ(status(1), column == kGoodsPrice ? u("正在按价格高低进行排序搜索。。。")
                                                   : u("正在按销量高低进行排序搜索。。。"));
        // Unlike the start button's own search, a sorted search leaves the button enabled.
        EXPECT_TRUE(startButton()->isEnabled()) << "a sort click leaves the start button alone";
        ASSERT_TRUE(finished());
        ASSERT_EQ(server.requests().size(), 1u);
        EXPECT_EQ(server.requests()[0].target(),
                  std::string("/search?q=%61%20%62") + suffix + "&s=0");
    }
}

TEST_F(ShoppingTabTest, ASortClickDuringASearchRunsASecondWorkerBesideTheFirst) {
    holdUnsorted = true;
    startButton()->click();
    // Waits until the unsorted request is being held on the server, then clicks the sales header
    // while it is pending.
    ASSERT_TRUE(QTest::qWaitFor([this] { return server.requests().size() == 1; }, 10000));
    clickHeader(kGoodsSales);
    // The sorted search lists its page while the first one still waits for its own.
    ASSERT_TRUE(QTest::qWaitFor([this] { return list().rows().rowCount() == 3; }, 10000));
    // Frees the held request; the promise is replaced because a second set_value, as in the
    // destructor, would throw.
    release.set_value();
    release = {};
    ASSERT_TRUE(finished());
    // The sorted search listed rows 1 to 3 first; the released search then appended three more,
    // numbered on from 4.
    EXPECT_EQ(test::columnCells(list().rows(), 0), (QStringList{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(server.requests().size(), 2u);
}

// Only http and https goods addresses are opened. Each case opens the menu while the preview is up
// and expects it hidden with its timer stopped. The group item opens nothing, and the clear item
// empties the rows and resets part 3 to 0.
TEST_F(ShoppingTabTest, MenuOpensWebAddressesClearsAndHidesThePreview) {
    struct Case {
        const char* address;
        bool opened;
    };
    const Case cases[] = {{"https://detail.tmall.com/item.htm?id=11&ns=1", true},
                          {"http://item.taobao.com/item.htm?id=12", true},
                          {"//detail.tmall.com/item.htm?id=13", false},
                          {"javascript:alert(1)", false},
                          {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        rowsWithPictures({"/img/red.png"});
        list().rows().setCell(0, kGoodsAddress, u(c.address));
        leftClick(0);
        // Clicks at one spot in quick succession can reach the list as a double
        // click, which does not select; the menu acts on the selected row.
        list().setCurrentIndex(test::shownIndex(list(), 0, 1));
        // Runs one timer step by hand before the menu item is triggered.
        preview().tick();
        shell = {};
        trigger("去淘宝看宝贝");
        EXPECT_FALSE(preview().previewWindow()->isVisible());
        EXPECT_FALSE(timer().isActive());
        EXPECT_EQ(shell.opened, c.opened ? QStringList{u(c.address)} : QStringList{});
    }
    shell = {};
    trigger("加Q群买便宜拿返利");
    EXPECT_TRUE(shell.opened.isEmpty());
    window.statusBar().setPart(3, u("9"));
    trigger("清空宝贝");
    EXPECT_EQ(list().rows().rowCount(), 0);
    EXPECT_EQ(status(3), u("0"));
}

// A click on an empty list neither starts the timer nor creates a preview window.
TEST_F(ShoppingTabTest, ALeftClickOnAnEmptyListDoesNothing) {
    leftClick(-1);
    EXPECT_FALSE(timer().isActive());
    EXPECT_EQ(preview().previewWindow(), nullptr);
}

TEST_F(ShoppingTabTest, PreviewFollowsThePointerInsideTheListAreaBoundsIncluded) {
    rowsWithPictures({"/img/red.png"});
    leftClick(-1);  // blank space: no row, so no picture
    ASSERT_TRUE(timer().isActive());
    // The preview window is 300 x 400, is a child of the main window, and is polled every 100 ms.
    EXPECT_EQ(timer().interval(), 100);
    QWidget* shown = preview().previewWindow();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->size(), QSize(300, 400));
    EXPECT_EQ(shown->parentWidget(), &window);

    const QPoint corner = window.frameGeometry().topLeft();
    // The list area is a fixed offset from the window frame's top-left; with the frame at (40, 30)
    // it spans x 48 to 952 and y 137 to 610.
    const int left = corner.x() + 8, right = corner.x() + 904 + 8;
    const int top = corner.y() + 75 + 32, bottom = corner.y() + 75 + 475 + 30;
    EXPECT_EQ(preview().listArea(), QRect(QPoint(left, top), QPoint(right, bottom)));
    const int midX = (left + right) / 2, midY = (top + bottom) / 2;
    const QPoint onBounds[] = {{left, midY}, {right, midY}, {midX, top}, {midX, bottom}};
    for (const QPoint& at : onBounds) {
        shell.pointer = at;
        preview().tick();
        EXPECT_TRUE(shown->isVisible()) << at.x() << "," << at.y();
        // On each bound, the bounds included, the preview shows at the pointer plus (15, 5).
        EXPECT_EQ(shown->pos(), at + QPoint(15, 5));
    }
    EXPECT_TRUE(picture()->pixmap().isNull());

    const QPoint beyond[] = {
        {left - 1, midY}, {right + 1, midY}, {midX, top - 1}, {midX, bottom + 1}};
    // For each point just outside the area, a fresh left click and a tick at the centre show the
    // preview again. The outside tick must then hide it and stop the timer.
    for (const QPoint& at : beyond) {
        leftClick(-1);
        shell.pointer = {midX, midY};
        preview().tick();
        ASSERT_TRUE(shown->isVisible());
        shell.pointer = at;
        preview().tick();
        EXPECT_FALSE(shown->isVisible()) << at.x() << "," << at.y();
        EXPECT_FALSE(timer().isActive());
        // Back over the list, nothing shows until the next left click.
        shell.pointer = {midX, midY};
        // 150 ms is longer than the 100 ms interval, so a still-running timer would have shown the
        // preview again.
        QTest::qWait(150);
        EXPECT_FALSE(shown->isVisible());
    }
}

TEST_F(ShoppingTabTest, ARightClickHidesThePreviewAtOnce) {
    rowsWithPictures({"/img/red.png"});
    leftClick(0);
    shell.pointer = preview().listArea().center();
    preview().tick();
    ASSERT_TRUE(preview().previewWindow()->isVisible());
    // The right click opens the list's menu, which is closed at the end so it does not outlive the
    // test.
    QTest::mouseClick(list().viewport(), Qt::RightButton, {}, QPoint(20, 20));
    EXPECT_FALSE(preview().previewWindow()->isVisible());
    EXPECT_FALSE(timer().isActive());
    findControl<QMenu>(window, u("商品搜索"))->close();
}

TEST_F(ShoppingTabTest, PicturesShowFittedAndABrokenOneLeavesTheBoxEmpty) {
    rowsWithPictures({"/img/red.png", "/img/broken.jpg", "/img/blue.jpg"});
    leftClick(0);
    ASSERT_TRUE(pictureArrived());
    // 120 x 160 scales by 2.5 in both directions to fill 300 x 400.
    EXPECT_EQ(picture()->pixmap().size(), QSize(300, 400));  // 120 x 160, scaled up

    leftClick(1);
    // Waits for the broken picture's request, after which the picture box must be cleared, not
    // left showing red.
    ASSERT_TRUE(QTest::qWaitFor([this] { return server.requests().size() == 2; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([this] { return picture()->pixmap().isNull(); }, 10000));

    leftClick(2);
    ASSERT_TRUE(pictureArrived());
    // 200 x 100 is limited by width: a factor of 1.5 gives 300 x 150, while the height's factor of
    // 4 would give 800 x 400, wider than the box.
    EXPECT_EQ(picture()->pixmap().size(), QSize(300, 150));  // 200 x 100, aspect kept
}

TEST_F(ShoppingTabTest, ThePictureOfTheLatestClickWins) {
    rowsWithPictures({"/img/slow.png", "/img/blue.jpg"});
    leftClick(0);
    leftClick(1);
    ASSERT_TRUE(pictureArrived());
    EXPECT_EQ(picture()->pixmap().size(), QSize(300, 150));
    // The slow picture of the earlier click arrives later and is dropped.
    QTest::qWait(700);
    EXPECT_EQ(picture()->pixmap().size(), QSize(300, 150));
    // Only the two clicks' fetches were made; the late slow picture caused no extra request and no
    // change.
    EXPECT_EQ(server.requests().size(), 2u);
}

// fittedPicture rejects empty bytes, non-image bytes, and a valid PNG whose header announces a
// huge size.
TEST(GoodsPicture, TooLargeOrBrokenPicturesAreNotDecoded) {
    EXPECT_TRUE(GoodsPreview::fittedPicture(QByteArray()).isNull());
    EXPECT_TRUE(GoodsPreview::fittedPicture(QByteArray("not a picture")).isNull());
    // A PNG header that announces 20000 x 20000 pixels (1.6 GB decoded).
    QImage small(1, 1, QImage::Format_RGB32);
    small.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    small.save(&buffer, "PNG");
    // The untouched 1 x 1 PNG decodes, so the later null result comes from the size alone.
    ASSERT_FALSE(GoodsPreview::fittedPicture(png).isNull());
    const char size[] = {0, 0, 0x4E, 0x20, 0, 0, 0x4E, 0x20};  // 20000 x 20000
    // Bytes 16 to 23 are the IHDR width and height, each 4 bytes big-endian; they follow the
    // 8-byte PNG signature, the chunk length and "IHDR".
    png.replace(16, 8, QByteArray(size, 8));
    // The header's checksum covers "IHDR" and its 13 bytes of data.
    std::uint32_t crc = 0xFFFFFFFFu;
    // Bitwise CRC-32 over bytes 12 to 28; `0u - (crc & 1u)` is all ones when the low bit is set,
    // and applies the reflected polynomial only then.
    for (int i = 12; i < 29; ++i) {
        crc ^= static_cast<std::uint8_t>(png[i]);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc = ~crc;
    // Stores the checksum big-endian in bytes 29 to 32, right after the IHDR data.
    for (int k = 0; k < 4; ++k) png[29 + k] = static_cast<char>(crc >> (24 - 8 * k));
    QBuffer check(&png);
    check.open(QIODevice::ReadOnly);
    // The reader gets the size from the header without decoding, which shows the edited header is
    // accepted.
    ASSERT_EQ(QImageReader(&check).size(), QSize(20000, 20000)) << "the header should be valid";
    EXPECT_TRUE(GoodsPreview::fittedPicture(png).isNull());
}

}  // namespace
}  // namespace orvanix
