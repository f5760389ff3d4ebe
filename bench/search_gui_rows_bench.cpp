// The cost of one result row sent by a worker thread through the real window's
// GUI-thread request path, offscreen: a page of rows per request, beside the
// earlier request per cell; and the cost of repainting a result list that holds
// 10,000 rows.
#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QElapsedTimer>

#include "app/gui/main_window.h"
#include "base/gui/gui_call.h"
#include "base/gui/qstring_text.h"
#include "search/gui/paint_throttle.h"
#include "search/gui/qt_search_port.h"
#include "search/search_tabs.h"
#include "support/beside_the_loop.h"

namespace orvanix {
namespace {

MainWindow& window() {
    static MainWindow* shown = [] {
        auto* made = new MainWindow;
        if (qEnvironmentVariableIsEmpty("BENCH_HIDDEN")) made->show();
        return made;
    }();
    return *shown;
}

ReportList& netdiskList() {
    return *window().searchPages()[kNetdiskTab].list;
}

// One netdisk row as a search lists it.
RowCells netdiskRow() {
    return {"", "中文资料.zip", "甲盘", "1.5G", "2019-05-01", "http://pan.example.com/s/1abcdefgh"};
}

constexpr int kPageRows = 20;

// Today's path: a page of 20 rows, all cells, in one GUI-thread request.
void listPage(QtSearchPort& port) {
    static const std::vector<RowCells> page(kPageRows, netdiskRow());
    port.addPage(page);
}

// The earlier path, for comparison: one GUI-thread request to append each row and
// one more for each of its cells, as the window did before pages were batched.
void listPageCellByCell(ReportList& list) {
    const RowCells cells = netdiskRow();
    for (int r = 0; r < kPageRows; ++r) {
        const int row = callOnGui(QCoreApplication::instance(), [&] {
            list.paintThrottle().hold();
            return list.rows().appendRow(QString::number(list.rows().rowCount() + 1));
        });
        for (int column = 5; column >= 1; --column) {
            callOnGui(QCoreApplication::instance(), [&] {
                list.paintThrottle().hold();
                list.rows().setCell(row, column, fromText(cells[static_cast<std::size_t>(column)]));
            });
        }
    }
}

// A worker lists `rows` rows (whole pages) while the GUI thread serves its requests.
void listRows(int rows, bool cellByCell = false) {
    QtSearchPort port(window(), window().searchPages()[kNetdiskTab], makeStopToken());
    runBesideTheLoop([&] {
        for (int i = 0; i < rows; i += kPageRows) {
            if (cellByCell) {
                listPageCellByCell(netdiskList());
            } else {
                listPage(port);
            }
        }
    });
}

// Per row, pages of 20 rows, with the list holding `prefill` rows before the batch;
// the second argument 1 takes the earlier cell-by-cell path.
void BM_RowThroughGuiRequests(benchmark::State& state) {
    const int prefill = static_cast<int>(state.range(0));
    const bool cellByCell = state.range(1) != 0;
    constexpr int kBatch = 1000;
    for (auto _ : state) {
        state.PauseTiming();
        netdiskList().rows().clear();
        if (prefill > 0) listRows(prefill);
        state.ResumeTiming();
        listRows(kBatch, cellByCell);
    }
    // Rows in millionths: inverted as a rate this reads as microseconds per row.
    state.counters["us_per_row"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kBatch) / 1e6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RowThroughGuiRequests)
    ->ArgNames({"prefill", "cell_by_cell"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A full repaint of the list's viewport with 10,000 rows in it (only the visible
// rows are painted).
void BM_RepaintListOf10000Rows(benchmark::State& state) {
    netdiskList().rows().clear();
    listRows(10000);
    // Past the paint throttle's interval, so that the list paints again.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 200) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    for (auto _ : state) netdiskList().viewport()->repaint();
}
BENCHMARK(BM_RepaintListOf10000Rows)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orvanix
