#include "search/gui/qt_search_port.h"

#include <QCoreApplication>
#include <QPushButton>
#include <iterator>

#include "base/gui/gui_call.h"
#include "base/gui/qstring_text.h"
#include "base/gui/window_port.h"
#include "search/gui/paint_throttle.h"
#include "search/gui/search_pages.h"

namespace orvanix {

QtSearchPort::QtSearchPort(WindowPort& window, const SearchPage& page, SharedStopToken stop)
    : window_(window),
      alive_(&window.widget()),
      resultList_(page.list),
      startButton_(page.startButton),
      stop_(std::move(stop)) {}

template <typename Result, typename Work>
Result QtSearchPort::request(Result fallback, Work&& work) {
    if (stop_->stopRequested()) return fallback;
    // The application object lives as long as the event loop, unlike the window.
    return callOnGui(QCoreApplication::instance(), [&]() -> Result {
        if (stop_->stopRequested() || !alive_) return fallback;
        return work();
    });
}

template <typename Work>
void QtSearchPort::request(Work&& work) {
    if (stop_->stopRequested()) return;
    callOnGui(QCoreApplication::instance(), [&] {
        if (stop_->stopRequested() || !alive_) return;
        work();
    });
}

void QtSearchPort::clearRows() {
    request([this] {
        if (!resultList_) return;
        resultList_->paintThrottle().hold();
        resultList_->rows().clear();
    });
}

int QtSearchPort::rowCount() {
    return request(0, [this] { return resultList_ ? resultList_->rows().rowCount() : 0; });
}

namespace {

// How many pages a worker may have waiting before it waits for the GUI thread to
// list them: enough to keep both threads busy, few enough that a window that
// cannot keep up holds back the search instead of piling its rows up.
constexpr int kPagesAhead = 8;

}  // namespace

void QtSearchPort::addPage(std::span<const RowCells> rows) {
    if (stop_->stopRequested() || rows.empty()) return;
    // The cells are converted here on the worker, so the GUI thread only numbers
    // and inserts them.
    std::vector<QStringList> converted;
    converted.reserve(rows.size());
    for (const RowCells& cells : rows) {
        QStringList& row = converted.emplace_back();
        row.reserve(static_cast<qsizetype>(cells.size()));
        for (const std::string& cell : cells) row.append(fromText(cell));
    }
    bool first = false;
    int waiting = 0;
    {
        const std::lock_guard lock(pending_->mutex);
        first = pending_->rows.empty();
        if (first) {
            pending_->rows = std::move(converted);
        } else {
            std::move(converted.begin(), converted.end(), std::back_inserter(pending_->rows));
        }
        waiting = ++pending_->pages;
    }
    // One call takes every row waiting when it runs, so only the page that finds
    // nothing waiting posts one. It outlives neither the list nor the stop: the
    // port itself may be gone when it runs, so it takes what it needs with it.
    if (first) {
        postToGui(QCoreApplication::instance(),
                  [list = resultList_, stop = stop_, pending = pending_] {
                      std::vector<QStringList> taken;
                      {
                          const std::lock_guard lock(pending->mutex);
                          taken.swap(pending->rows);
                          pending->pages = 0;
                      }
                      if (stop->stopRequested() || !list) return;
                      list->paintThrottle().hold();
                      RowModel& model = list->rows();
                      const int before = model.rowCount();
                      for (std::size_t k = 0; k < taken.size(); ++k) {
                          if (taken[k].isEmpty()) taken[k].append(QString());
                          taken[k][0] = QString::number(before + static_cast<int>(k) + 1);
                      }
                      model.appendRows(std::move(taken));
                  });
    }
    // A call that waits runs after the one that takes the rows.
    if (waiting >= kPagesAhead) request([] {});
}

void QtSearchPort::setStatus(int part, std::string_view text) {
    request([this, part, text] { window_.setStatusPart(part, fromText(text)); });
}

void QtSearchPort::enableStart() {
    request([this] {
        if (startButton_) startButton_->setEnabled(true);
    });
}

void QtSearchPort::showProgress(int done, int planned) {
    request([this, done, planned] { window_.showProgress(done, planned); });
}

void QtSearchPort::endProgress() {
    request([this] { window_.hideProgress(); });
}

void QtSearchPort::showHealth(std::span<const std::string> lines) {
    QStringList texts;
    for (const std::string& line : lines) texts.append(fromText(line));
    request([this, &texts] {
        window_.setStatusPartToolTip(kStatusPart, texts.join(QLatin1Char('\n')));
    });
}

}  // namespace orvanix
