// A search worker's pages on their way to the window's result list: they come in
// the order the worker found them, the worker runs only a few pages ahead of the
// GUI thread, the pages waiting go in together, and a stop drops the pages still
// on their way.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QTest>
#include <atomic>
#include <thread>

#include "app/gui/main_window.h"
#include "list_cells.h"
#include "search/gui/qt_search_port.h"
#include "search/gui/report_list.h"
#include "search/search_tabs.h"

namespace orvanix {
namespace {

// One row of a magnet page: the number is left to the list.
RowCells magnetRow(int i) {
    return {"", "name " + std::to_string(i), "1 GB", "2020-01-01",
            "magnet:?xt=" + std::to_string(i)};
}

class SearchPortTest : public testing::Test {
protected:
    ReportList& list() { return *window.searchPages()[kMagnetTab].list; }
    QStringList names() {
        QStringList cells;
        for (int row = 0; row < list().rows().rowCount(); ++row)
            cells << list().rows().cell(row, 1);
        return cells;
    }

    MainWindow window;
};

TEST_F(SearchPortTest, PagesComeInOrderAndTheWorkerWaitsWhenFarAhead) {
    constexpr int kPages = 30;
    QtSearchPort port(window, window.searchPages()[kMagnetTab], makeStopToken());
    std::atomic<int> posted{0};
    std::atomic<int> counted{-1};
    int insertions = 0;
    QObject::connect(&list().rows(), &QAbstractItemModel::rowsInserted, [&] { ++insertions; });
    std::thread worker([&] {
        for (int page = 0; page < kPages; ++page) {
            const RowCells rows[] = {magnetRow(2 * page), magnetRow(2 * page + 1)};
            port.addPage(rows);
            ++posted;
        }
        // A read made after the pages sees them all.
        counted = port.rowCount();
    });
    // The GUI thread lists nothing yet: the worker posts a few pages, then waits.
    QTest::qSleep(300);
    EXPECT_GE(posted.load(), 1);
    EXPECT_LT(posted.load(), kPages);
    EXPECT_EQ(list().rows().rowCount(), 0);

    EXPECT_TRUE(QTest::qWaitFor([&] { return counted.load() >= 0; }, 10000));
    worker.join();
    EXPECT_EQ(counted.load(), 2 * kPages);
    QStringList expected;
    for (int i = 0; i < 2 * kPages; ++i)
        expected << QString::fromStdString("name " + std::to_string(i));
    EXPECT_EQ(names(), expected);
    // Numbered as they came, across pages.
    EXPECT_EQ(list().rows().cell(2 * kPages - 1, 0), QString::number(2 * kPages));
    // The pages that waited for the GUI thread went into the list together.
    EXPECT_LT(insertions, kPages);
}

TEST_F(SearchPortTest, AStopDropsThePagesOnTheirWay) {
    const SharedStopToken stop = makeStopToken();
    QtSearchPort port(window, window.searchPages()[kMagnetTab], stop);
    std::thread worker([&] {
        for (int page = 0; page < 3; ++page) {
            const RowCells rows[] = {magnetRow(page)};
            port.addPage(rows);
        }
    });
    worker.join();  // three pages, fewer than the worker may post ahead
    stop->requestStop();
    QCoreApplication::processEvents();
    EXPECT_EQ(list().rows().rowCount(), 0);
}

}  // namespace
}  // namespace orvanix
