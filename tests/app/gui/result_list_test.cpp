// What a user does with a result list in the real window (offscreen): filter as
// they type, order by a header, merge repeats, select several rows and copy or
// export them.
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QHeaderView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <filesystem>
#include <sstream>

#include "app/gui/app_services.h"
#include "app/gui/event_map.h"
#include "app/gui/main_window.h"
#include "base/process_state.h"
#include "base/whole_file.h"
#include "fake_messages.h"
#include "fake_shell.h"
#include "search/gui/list_filter_bar.h"
#include "search/gui/row_view.h"
#include "search/gui/search_control.h"
#include "search/gui/search_tab_widgets.h"
#include "search/row_export.h"
#include "search/search_tabs.h"
#include "support/temp_dir.h"
#include "window_controls.h"

namespace orvanix {
namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

class ResultListTest : public testing::Test {
protected:
    ResultListTest() {
        window.setShell(std::make_unique<test::FakeShell>(shell));
        appServices(window).setMessages(std::make_unique<test::FakeMessages>(messages));
        attachSearch(window, processState());
        window.resize(MainWindow::kClientSize);
        window.show();
    }

    ReportList& list(int tab) {
        return findReportList(window, u(tabWidgets(tab).controls.resultList));
    }
    // Magnet rows: number, name, size, date, link.
    void magnetRows(std::vector<QStringList> rows) {
        window.tabs().setCurrentIndex(kMagnetTab);
        list(kMagnetTab).rows().appendRows(std::move(rows));
    }
    // One column of the rows as shown.
    QStringList shown(int tab, int column) {
        QStringList cells;
        RowView& view = list(tab).view();
        for (int row = 0; row < view.rowCount(); ++row) {
            cells << view.data(view.index(row, column), Qt::DisplayRole).toString();
        }
        return cells;
    }
    void typeFilter(int tab, const QString& text) {
        QLineEdit& box = list(tab).filterBar().filterBox();
        box.clear();
        // keyClicks cannot type CJK text: commit it as an input method would.
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QCoreApplication::sendEvent(&box, &commit);
    }
    void clickHeader(int tab, int column) {
        QHeaderView* header = list(tab).horizontalHeader();
        const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() - 6));
    }
    void clickRow(int tab, int viewRow, Qt::KeyboardModifiers keys = {}) {
        ReportList& l = list(tab);
        const QRect at = l.visualRect(l.view().index(viewRow, 1));
        QTest::mouseClick(l.viewport(), Qt::LeftButton, keys, at.center());
    }
    QString countText(int tab) { return list(tab).filterBar().countLabel().text(); }

    test::FakeShell::Log shell;
    test::FakeMessages::Log messages;
    MainWindow window;
};

const std::vector<QStringList> kMagnets{
    {"1", u("Big Buck Bunny 中文字幕"), "2.5 GB", "2022-01-02", "magnet:?xt=urn:btih:A"},
    {"2", "Second", "700 MB", "2019-09-09", "magnet:?xt=urn:btih:B"},
    {"3", u("第二页 bunny"), u("未提供"), u("未提供"), "magnet:?xt=urn:btih:A"},
    {"4", "Tiny", "3 KB", "2023-04-05", "magnet:?xt=urn:btih:C"},
    {"5", "Huge", "1.2 GB", "2018-08-08", "magnet:?xt=urn:btih:D"},
};

TEST_F(ResultListTest, TheFilterKeepsRowsWithEveryWordAndTheirNumbers) {
    magnetRows(kMagnets);
    QLineEdit& box = list(kMagnetTab).filterBar().filterBox();
    EXPECT_EQ(box.accessibleName(), u("筛选"));
    EXPECT_EQ(box.placeholderText(), u("筛选结果"));
    EXPECT_EQ(countText(kMagnetTab), u("显示 5 / 5"));

    QTest::keyClicks(&box, "BUNNY");
    EXPECT_EQ(shown(kMagnetTab, 0), QStringList({"1", "3"}));
    EXPECT_EQ(countText(kMagnetTab), u("显示 2 / 5"));
    typeFilter(kMagnetTab, u("bunny 中文"));
    EXPECT_EQ(shown(kMagnetTab, 0), QStringList({"1"}));
    typeFilter(kMagnetTab, u("第二页"));
    EXPECT_EQ(shown(kMagnetTab, 0), QStringList({"3"}));

    // Rows that come while a filter stands are filtered as they come.
    list(kMagnetTab)
        .rows()
        .appendRows(
            {{"6", u("第二页 again"), "", "", "magnet:?6"}, {"7", "other", "", "", "magnet:?7"}});
    EXPECT_EQ(shown(kMagnetTab, 0), QStringList({"3", "6"}));
    EXPECT_EQ(countText(kMagnetTab), u("显示 2 / 7"));

    box.clear();
    EXPECT_EQ(shown(kMagnetTab, 0), QStringList({"1", "2", "3", "4", "5", "6", "7"}));
}

TEST_F(ResultListTest, AHeaderClickOrdersByValueAndAgainReverses) {
    magnetRows(kMagnets);
    clickHeader(kMagnetTab, 2);  // 文件大小: by bytes, 未提供 last
    EXPECT_EQ(shown(kMagnetTab, 0), QStringList({"4", "2", "5", "1", "3"}));
    clickHeader(kMagnetTab, 2);
    EXPECT_EQ(shown(kMagnetTab, 0), QStringList({"1", "5", "2", "4", "3"}));
    clickHeader(kMagnetTab, 3);  // 收录时间: by date
    EXPECT_EQ(shown(kMagnetTab, 0), QStringList({"5", "2", "1", "4", "3"}));
    clickHeader(kMagnetTab, 1);  // 文件名: as text, ASCII case ignored
    EXPECT_EQ(shown(kMagnetTab, 1).first(), "Big Buck Bunny " + u("中文字幕"));
    clickHeader(kMagnetTab, 0);
    clickHeader(kMagnetTab, 0);  // 序号 as numbers, reversed
    list(kMagnetTab).rows().appendRows({{"10", "x", "", "", ""}});
    EXPECT_EQ(shown(kMagnetTab, 0), QStringList({"10", "5", "4", "3", "2", "1"}));

    // The row menu acts on the row under the pointer, wherever it is shown.
    clickRow(kMagnetTab, 1);
    findMenuItem(window, u("磁链超级列表框"), u("复制链接"))->trigger();
    EXPECT_EQ(shell.clipboard, QStringList({"magnet:?xt=urn:btih:D"}));
}

// A page that comes while the list is ordered is put where the order puts each
// of its rows (rows of equal value in the order they came, those without one
// last), and the selected row stays selected through pages and filter changes.
TEST_F(ResultListTest, APageComingWhileOrderedGoesWhereTheOrderPutsIt) {
    magnetRows(kMagnets);
    clickHeader(kMagnetTab, 2);  // 文件大小, smallest first
    clickRow(kMagnetTab, 3);     // "1", model row 0
    ReportList& l = list(kMagnetTab);
    l.rows().appendRows({{"6", "a", "1 GB", "", ""},
                         {"7", "b", "2 KB", "", ""},
                         {"8", "c", u("未提供"), "", ""},
                         {"9", "d", "700 MB", "", ""},
                         {"10", "e", "9 TB", "", ""}});
    const QStringList ascending{"7", "4", "2", "9", "6", "5", "1", "10", "3", "8"};
    EXPECT_EQ(shown(kMagnetTab, 0), ascending);
    EXPECT_EQ(l.selectedRows(), std::vector<int>{0});

    clickHeader(kMagnetTab, 2);  // largest first
    l.rows().appendRows({{"11", "f", "700 MB", "", ""}, {"12", "g", "", "", ""}});
    EXPECT_EQ(shown(kMagnetTab, 0),
              QStringList({"10", "1", "5", "6", "2", "9", "11", "4", "7", "3", "8", "12"}));

    // Under a filter the page's rows that it keeps come in the same way.
    typeFilter(kMagnetTab, "bunny");
    l.rows().appendRows({{"13", "bunny hop", "1 KB", "", ""},
                         {"14", "x", "1 KB", "", ""},
                         {"15", "Bunny", "5 GB", "", ""}});
    EXPECT_EQ(shown(kMagnetTab, 0), QStringList({"15", "1", "13", "3"}));
    EXPECT_EQ(l.selectedRows(), std::vector<int>{0});
    typeFilter(kMagnetTab, "");
    EXPECT_EQ(l.view().rowCount(), 15);
    EXPECT_EQ(l.selectedRows(), std::vector<int>{0});
    EXPECT_EQ(l.currentRow(), 0);
}

// Rows placed inside a selected range keep the selection as the user made it: the
// selected rows stay selected, the new ones among them do not join it, and the
// current row stays on its row.
TEST_F(ResultListTest, RowsLandingInsideASelectionAreNotSelected) {
    magnetRows(kMagnets);
    clickHeader(kMagnetTab, 2);  // 文件大小: "4", "2", "5", "1", "3"
    clickRow(kMagnetTab, 0);
    clickRow(kMagnetTab, 3, Qt::ShiftModifier);  // "4" to "1"
    ReportList& l = list(kMagnetTab);
    const std::vector<int> selected{3, 1, 4, 0};
    ASSERT_EQ(l.selectedRows(), selected);
    ASSERT_EQ(l.currentRow(), 0);

    l.rows().appendRows({{"6", "a", "1 GB", "", ""},    // inside the selection
                         {"7", "b", "1 KB", "", ""},    // before it
                         {"8", "c", "5 GB", "", ""}});  // after it
    EXPECT_EQ(shown(kMagnetTab, 0), QStringList({"7", "4", "2", "6", "5", "1", "8", "3"}));
    EXPECT_EQ(l.selectedRows(), selected);
    EXPECT_EQ(l.currentRow(), 0);
    EXPECT_EQ(l.currentIndex().row(), 5);
}

TEST_F(ResultListTest, TheGoodsSalesAndPriceHeadersStillStartASearch) {
    // No worker: only what the window does at the click is looked at here.
    window.searchPages().control->setEngine(kShoppingTab, nullptr);
    window.tabs().setCurrentIndex(kShoppingTab);
    ReportList& goods = list(kShoppingTab);
    goods.rows().appendRows({{"1", "b", "9", "30.5", u("1.2万人付款"), "", "", "http://g/1", ""},
                             {"2", "a", "9", "8", u("300人付款"), "", "", "http://g/2", ""}});
    std::vector<int> clicked;
    QObject::connect(&goods, &ReportList::headerClicked, [&](int c) { clicked.push_back(c); });
    clickHeader(kShoppingTab, 1);  // 商品名称 orders here
    EXPECT_EQ(shown(kShoppingTab, 0), QStringList({"2", "1"}));
    clickHeader(kShoppingTab, 4);  // 销量: a new search, the rows as they came meanwhile
    EXPECT_EQ(shown(kShoppingTab, 0), QStringList({"1", "2"}));
    EXPECT_FALSE(goods.horizontalHeader()->isSortIndicatorShown());
    EXPECT_EQ(window.statusBar().part(1), u("正在按销量高低进行排序搜索。。。"));
    clickHeader(kShoppingTab, 3);
    EXPECT_EQ(window.statusBar().part(1), u("正在按价格高低进行排序搜索。。。"));
    EXPECT_EQ(goods.orderColumn(), -1);
    EXPECT_EQ(clicked, (std::vector<int>{1, 4, 3}));
}

TEST_F(ResultListTest, MergingHidesRowsWhoseLinkCameBefore) {
    magnetRows(kMagnets);
    QCheckBox& merge = list(kMagnetTab).filterBar().mergeBox();
    EXPECT_EQ(merge.text(), u("合并重复"));
    EXPECT_FALSE(merge.isChecked());
    merge.click();
    EXPECT_EQ(shown(kMagnetTab, 0), QStringList({"1", "2", "4", "5"}));
    EXPECT_EQ(countText(kMagnetTab), u("显示 4 / 5（已合并 1 条重复）"));
    // An empty link is never a repeat.
    list(kMagnetTab)
        .rows()
        .appendRows({{"6", "a", "", "", ""},
                     {"7", "b", "", "", ""},
                     {"8", "c", "", "", "magnet:?xt=urn:btih:B"}});
    EXPECT_EQ(shown(kMagnetTab, 0), QStringList({"1", "2", "4", "5", "6", "7"}));
    // Under a filter the count names the repeats among the rows the filter keeps:
    // "Second" and its repeat 8 share no word with "bunny", so one repeat is left.
    typeFilter(kMagnetTab, "bunny");
    EXPECT_EQ(countText(kMagnetTab), u("显示 1 / 8（已合并 1 条重复）"));
    typeFilter(kMagnetTab, "second");
    EXPECT_EQ(countText(kMagnetTab), u("显示 1 / 8"));
    typeFilter(kMagnetTab, "");
    merge.click();
    EXPECT_EQ(list(kMagnetTab).view().rowCount(), 8);
    EXPECT_EQ(countText(kMagnetTab), u("显示 8 / 8"));
}

// Links are repeats when they lead to the same torrent or the same netdisk share,
// however each is written; the first stays.
TEST_F(ResultListTest, MergingKnowsOneTorrentOrShareHoweverItsLinkIsWritten) {
    magnetRows(
        {{"1", "a", "", "", "magnet:?xt=urn:btih:0123456789abcdef0123456789abcdef01234567&dn=a"},
         {"2", "b", "", "", "magnet:?xt=urn:btih:AERUKZ4JVPG66AJDIVTYTK6N54ASGRLH&tr=x"},
         {"3", "c", "", "", "magnet:?xt=urn:btih:1123456789abcdef0123456789abcdef01234567"},
         {"4", "d", "", "", "https://pan.baidu.com/s/1abc?pwd=1234"},
         {"5", "e", "", "", "https://pan.baidu.com/share/init?surl=abc"}});
    list(kMagnetTab).filterBar().mergeBox().click();
    EXPECT_EQ(shown(kMagnetTab, 0), QStringList({"1", "3", "4"}));
    EXPECT_EQ(countText(kMagnetTab), u("显示 3 / 5（已合并 2 条重复）"));
}

TEST_F(ResultListTest, SelectedLinksAreCopiedInTheOrderShown) {
    magnetRows(kMagnets);
    clickHeader(kMagnetTab, 0);
    clickHeader(kMagnetTab, 0);  // 5 4 3 2 1
    clickRow(kMagnetTab, 0);
    clickRow(kMagnetTab, 3, Qt::ControlModifier);
    clickRow(kMagnetTab, 1, Qt::ControlModifier);
    QTest::keyClick(&list(kMagnetTab), Qt::Key_C, Qt::ControlModifier);
    findMenuItem(window, u("磁链超级列表框"), u("复制所选链接"))->trigger();
    const QString expected = "magnet:?xt=urn:btih:D\nmagnet:?xt=urn:btih:C\nmagnet:?xt=urn:btih:B";
    EXPECT_EQ(shell.clipboard, QStringList({expected, expected}));

    // Shift extends the selection; a right click inside it keeps it.
    clickRow(kMagnetTab, 4, Qt::ShiftModifier);
    ReportList& l = list(kMagnetTab);
    QTest::mouseClick(l.viewport(), Qt::RightButton, {},
                      l.visualRect(l.view().index(2, 1)).center());
    EXPECT_EQ(l.selectedRows(), (std::vector<int>{4, 3, 2, 1, 0}));
}

TEST_F(ResultListTest, ExportWritesTheRowsShownAsCsvOrJsonLines) {
    magnetRows(kMagnets);
    list(kMagnetTab).rows().appendRows({{"6", "a, \"b\"\nc", "1 GB", "", "magnet:?6"}});
    typeFilter(kMagnetTab, "gb");
    clickHeader(kMagnetTab, 0);
    clickHeader(kMagnetTab, 0);
    test::TempDir dir;
    shell.saveAs = QString::fromStdString(dir.path() + "/rows.csv");
    findMenuItem(window, u("磁链超级列表框"), u("导出列表…"))->trigger();
    EXPECT_EQ(shell.saveAsked, QStringList({u("导出列表")}));
    const std::optional<std::string> csv = readWholeFile(dir.path() + "/rows.csv");
    ASSERT_TRUE(csv.has_value());
    const QStringList numbers = shown(kMagnetTab, 0);
    std::string expected(kUtf8Bom);
    expected += "序号,文件名,文件大小,收录时间,磁链\r\n";
    for (const QString& number : numbers) {
        // The columns no source of the list filled stay hidden, and out of the file.
        const QStringList cells = list(kMagnetTab).rows().cells(number.toInt() - 1).mid(0, 5);
        std::vector<std::string> row;
        for (const QString& cell : cells) row.push_back(cell.toStdString());
        std::ostringstream line;
        writeCsvRow(line, row);
        expected += line.str();
    }
    EXPECT_EQ(numbers, QStringList({"6", "5", "1"}));
    EXPECT_EQ(*csv, expected);

    shell.saveAs = QString::fromStdString(dir.path() + "/rows.json");
    findMenuItem(window, u("磁链超级列表框"), u("导出列表…"))->trigger();
    const std::string json = readWholeFile(dir.path() + "/rows.json").value_or("");
    const QList<QByteArray> lines = QByteArray::fromStdString(json).trimmed().split('\n');
    ASSERT_EQ(lines.size(), numbers.size());
    const QJsonObject first = QJsonDocument::fromJson(lines[0]).object();
    EXPECT_EQ(first.value(u("序号")).toString(), numbers[0]);
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(ResultListTest, AFailedExportSaysSoAndLeavesNoFile) {
    magnetRows(kMagnets);
    test::TempDir dir;
    const std::string taken = dir.path() + "/taken.csv";
    std::filesystem::create_directories(taken + "/inside");
    shell.saveAs = QString::fromStdString(taken);
    findMenuItem(window, u("磁链超级列表框"), u("导出列表…"))->trigger();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].startsWith(u("导出列表|无法写入文件：")));
    EXPECT_TRUE(std::filesystem::is_directory(taken));
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        ++entries;
    }
    EXPECT_EQ(entries, 1u);

    // Cancelled: nothing asked of the disk, nothing said.
    shell.saveAs.clear();
    findMenuItem(window, u("磁链超级列表框"), u("导出列表…"))->trigger();
    EXPECT_EQ(messages.shown.size(), 1);
}

}  // namespace
}  // namespace orvanix
