// A result list of the real window holding 10,000 or 100,000 magnet rows, offscreen: one
// keystroke in its filter box until the list shows the outcome, a click on a
// column header that orders it, pages of rows a search adds while a filter or an
// order is on, and the memory the rows take.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <cstdio>
#include <ctime>
#include <vector>

// Run under callgrind with --instr-atstart=no, the pages' instructions alone are counted.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include "app/gui/main_window.h"
#include "base/gui/qstring_text.h"
#include "search/gui/list_filter_bar.h"
#include "search/gui/qt_search_port.h"
#include "search/gui/row_view.h"
#include "search/search_tabs.h"
#include "support/beside_the_loop.h"

namespace orvanix {
namespace {

// The rows of a long search, and of a very long one.
constexpr int kRows = 10000;
constexpr int kManyRows = 100000;
constexpr int kPageRows = 20;
constexpr int kSizeColumn = 2;
constexpr int kDateColumn = 3;

MainWindow& window() {
    static MainWindow* shown = [] {
        auto* made = new MainWindow;
        made->resize(1000, 700);
        made->show();
        made->tabs().setCurrentIndex(searchTab(kMagnetTab).page);
        return made;
    }();
    return *shown;
}

ReportList& magnetList() {
    return *window().searchPages()[kMagnetTab].list;
}

QLineEdit& filterBox() {
    return magnetList().filterBar().filterBox();
}

// Row `i` of a magnet search, as its page lists it (GBK cells, the row number
// left to the window): a name, a size (some sites give none), a date and a link,
// every tenth link the same as one five rows earlier.
RowCells magnetRow(int i) {
    static const char* const kNames[] = {
        "Big Buck Bunny (2008) [1080p] %1.mp4",  "流浪地球 示例片段 [中字] 第%1集.mkv",
        "Sintel.2010.720p.x264-%1.mkv",          "纪录片 地球脉动 第一季 EP%1.mp4",
        "Tears of Steel 4K remux %1.mov",        "Ubuntu 22.04 desktop amd64 (%1).iso",
        "周杰伦 演唱会 无与伦比 2004 CD%1.flac", "Elephants Dream 2006 %1 [WEB-DL].avi",
    };
    const int n = i % 8;
    const QString name = QString::fromUtf8(kNames[n]).arg(i);
    const int whole = 1 + i % 9, tenth = i % 10, mega = 100 + (i * 37) % 900;
    QString size;
    switch (i % 7) {
        case 0:
        case 3:
            size = QStringLiteral("%1.%2 GB").arg(whole).arg(tenth);
            break;
        case 1:
            size = QStringLiteral("%1 MB").arg(mega);
            break;
        case 2:
            size = QString::fromUtf8("未提供");
            break;
        case 4:
            size = QStringLiteral("%1.%2 MB").arg(mega).arg(tenth);
            break;
        case 5:
            size = QStringLiteral("%1 KB").arg(mega);
            break;
        default:
            size = QStringLiteral("%1 GB").arg(whole);
    }
    const QString date = QStringLiteral("%1-%2-%3 %4:%5")
                             .arg(2005 + i % 19)
                             .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                             .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                             .arg(i % 24, 2, 10, QLatin1Char('0'))
                             .arg(i % 60, 2, 10, QLatin1Char('0'));
    const int linked = i % 10 == 9 ? i - 5 : i;
    const QString hash =
        QStringLiteral("%1%2")
            .arg(static_cast<qulonglong>(linked) * 0x9E3779B97F4A7C15ULL, 16, 16, QLatin1Char('0'))
            .arg(static_cast<qulonglong>(linked) * 0xC2B2AE3D27D4EB4FULL, 24, 16, QLatin1Char('0'))
            .toUpper();
    const QString link = QStringLiteral("magnet:?xt=urn:btih:%1&dn=item%2").arg(hash).arg(linked);
    return {"", toText(name), toText(size), toText(date), toText(link)};
}

// The rows of a whole search, made once: pages of kPageRows.
const std::vector<RowCells>& searchRows() {
    static const std::vector<RowCells> rows = [] {
        std::vector<RowCells> made;
        made.reserve(kManyRows);
        for (int i = 0; i < kManyRows; ++i) made.push_back(magnetRow(i));
        return made;
    }();
    return rows;
}

// A worker lists `count` rows of the search from `first` on, page by page through
// the window's GUI-thread requests, while the GUI thread serves them.
void listRows(int first, int count) {
    QtSearchPort port(window(), window().searchPages()[kMagnetTab], makeStopToken());
    runBesideTheLoop([&] {
        const auto& rows = searchRows();
        for (int at = first; at < first + count; at += kPageRows) {
            const int from = at % kManyRows;
            port.addPage(std::span(rows).subspan(static_cast<std::size_t>(from), kPageRows));
        }
    });
}

// Lets the list lay itself out and paint, as the user would see it.
void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// The list with `count` rows, no filter, in the order the rows came.
void listOnly(int count) {
    filterBox().clear();
    magnetList().orderBy(-1, Qt::AscendingOrder);
    if (magnetList().rows().rowCount() != count) {
        magnetList().rows().clear();
        listRows(0, count);
    }
    settle();
}

void clickHeader(int column) {
    QHeaderView* header = magnetList().horizontalHeader();
    const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() - 6));
}

enum Keystroke { oneMore, first, clearing };

// One key typed into the filter box of a list of `rows` rows until the list is
// laid out and painted again: one more letter of a word ("sinte" to "sintel"),
// the first letter ("" to "s"), or Backspace over the whole text ("sintel" to
// ""), in the order the rows came or ordered by size.
void BM_FilterKeystroke(benchmark::State& state) {
    const auto stroke = static_cast<Keystroke>(state.range(0));
    const bool sorted = state.range(1) != 0;
    listOnly(static_cast<int>(state.range(2)));
    if (sorted) magnetList().orderBy(kSizeColumn, Qt::AscendingOrder);
    QLineEdit& box = filterBox();
    box.setFocus();
    const QString before = stroke == oneMore    ? QStringLiteral("sinte")
                           : stroke == clearing ? QStringLiteral("sintel")
                                                : QString();
    for (auto _ : state) {
        state.PauseTiming();
        box.setText(before);
        if (stroke == clearing) box.selectAll();
        settle();
        state.ResumeTiming();
        CALLGRIND_START_INSTRUMENTATION;
        switch (stroke) {
            case oneMore:
                QTest::keyClick(&box, Qt::Key_L);
                break;
            case first:
                QTest::keyClick(&box, Qt::Key_S);
                break;
            case clearing:
                QTest::keyClick(&box, Qt::Key_Backspace);
                break;
        }
        settle();
        CALLGRIND_STOP_INSTRUMENTATION;
    }
    state.counters["shown"] = magnetList().view().rowCount();
    box.clear();
}
BENCHMARK(BM_FilterKeystroke)
    ->ArgNames({"stroke", "sorted", "rows"})
    ->ArgsProduct({{oneMore, first, clearing}, {0, 1}, {kRows, kManyRows}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A click on the header of the size or the date column of a list of `rows` rows
// shown in the order they came, until the list is ordered and painted; with
// `again` the column is already ordered and the click reverses it.
void BM_HeaderClickSort(benchmark::State& state) {
    const int column = static_cast<int>(state.range(0));
    const bool again = state.range(1) != 0;
    listOnly(static_cast<int>(state.range(2)));
    for (auto _ : state) {
        state.PauseTiming();
        magnetList().orderBy(again ? column : -1, Qt::AscendingOrder);
        settle();
        state.ResumeTiming();
        CALLGRIND_START_INSTRUMENTATION;
        clickHeader(column);
        settle();
        CALLGRIND_STOP_INSTRUMENTATION;
    }
    if (magnetList().orderColumn() != column) state.SkipWithError("the click did not order");
    magnetList().orderBy(-1, Qt::AscendingOrder);
}
BENCHMARK(BM_HeaderClickSort)
    ->ArgNames({"column", "again", "rows"})
    ->ArgsProduct({{kSizeColumn, kDateColumn}, {0, 1}, {kRows, kManyRows}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

enum Shown { asCame, filtered, ordered, filteredOrdered };

// CPU time of the whole process (the worker and the GUI thread), in seconds.
double processSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Per row: a search lists 1,000 more rows, pages of 20 from a worker, into a list
// already holding `prefill` rows, while the list is filtered ("bunny"), ordered
// by size, both, or neither. Beside the time per row (the worker's and the GUI
// thread's turns one after another), the CPU time both threads spent per row,
// which a machine busy with other work changes less.
void BM_PageWhileFilteredOrSorted(benchmark::State& state) {
    const auto shown = static_cast<Shown>(state.range(0));
    const int prefill = static_cast<int>(state.range(1));
    constexpr int kBatch = 1000;
    double cpuSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        listOnly(0);
        if (shown == filtered || shown == filteredOrdered) {
            filterBox().setText(QStringLiteral("bunny"));
        }
        if (shown == ordered || shown == filteredOrdered) {
            magnetList().orderBy(kSizeColumn, Qt::DescendingOrder);
        }
        if (prefill > 0) listRows(0, prefill);
        settle();
        state.ResumeTiming();
        const double cpuBefore = processSeconds();
        CALLGRIND_START_INSTRUMENTATION;
        listRows(prefill, kBatch);
        settle();
        CALLGRIND_STOP_INSTRUMENTATION;
        cpuSeconds += processSeconds() - cpuBefore;
    }
    const double rows = static_cast<double>(state.iterations() * kBatch);
    state.counters["us_per_row"] =
        benchmark::Counter(rows / 1e6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["cpu_us_per_row"] = cpuSeconds * 1e6 / rows;
    listOnly(0);
}
BENCHMARK(BM_PageWhileFilteredOrSorted)
    ->ArgNames({"shown", "prefill"})
    ->ArgsProduct({{asCame, filtered, ordered, filteredOrdered}, {0, kRows, kManyRows}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Bytes handed out by malloc: in its arenas and in chunks of their own (large
// arrays such as the list's columns of keys are mapped apart).
double heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks) + static_cast<double>(info.hblkhd);
}

long residentBytes() {
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

// The memory `rows` rows listed by a search take in the window: heap in use
// (malloc's own count) and resident memory, before and after, per row. With the
// first argument the list is filtered and ordered while they come.
void BM_MemoryOfRows(benchmark::State& state) {
    const bool filteredAndOrdered = state.range(0) != 0;
    const int rows = static_cast<int>(state.range(1));
    double heapPerRow = 0, residentPerRow = 0;
    searchRows();
    for (auto _ : state) {
        listOnly(0);
        if (filteredAndOrdered) {
            filterBox().setText(QStringLiteral("s"));
            magnetList().orderBy(kDateColumn, Qt::AscendingOrder);
        }
        settle();
        malloc_trim(0);
        const double heapBefore = heapInUse();
        const long residentBefore = residentBytes();
        listRows(0, rows);
        settle();
        heapPerRow = (heapInUse() - heapBefore) / rows;
        residentPerRow = static_cast<double>(residentBytes() - residentBefore) / rows;
    }
    state.counters["heap_bytes_per_row"] = heapPerRow;
    state.counters["rss_bytes_per_row"] = residentPerRow;
    listOnly(0);
}
BENCHMARK(BM_MemoryOfRows)
    ->ArgNames({"filtered_ordered", "rows"})
    ->ArgsProduct({{0, 1}, {kRows, kManyRows}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace orvanix
