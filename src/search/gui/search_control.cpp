/*
 * Runs one search per start on a detached background thread and tracks it through a shared stop
 * token kept in a single slot. Starting a tab disables its button, records the keyword, runs the
 * tab's optional start step, shows only the columns its mode fills, then makes a fresh engine and
 * port and launches the worker. Stopping asks the slot's token to stop, whichever tab launched the
 * worker. Enter in a keyword box is caught by this object's event filter, which reads the tab from
 * a property the constructor sets on the box. A process-wide counter tracks workers that have not
 * yet ended.
 */
#include "search/gui/search_control.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>

#include "base/gui/qstring_text.h"
#include "base/gui/window_port.h"
#include "search/gui/keyword_completion.h"
#include "search/gui/qt_search_port.h"
#include "search/gui/report_list.h"
#include "search/gui/search_pages.h"
#include "search/gui/tab_input_binding.h"
#include "search/mode_choices.h"
#include "search/search_texts.h"

namespace orvanix {

namespace {

// Atomic because detached workers lower it from their own threads while the GUI thread reads it.
std::atomic<int> workersRunning{0};

}  // namespace

SearchControl::SearchControl(WindowPort& window, SearchPages& pages)
    : QObject(&window.widget()), window_(window), pages_(pages) {
    setObjectName(QStringLiteral("搜索控制"));
    for (int tab = 0; tab < kSearchTabs; ++tab) {
        const SearchPage& page = pages[tab];
        if (page.startButton) {
            connect(page.startButton, &QPushButton::clicked, this,
                    [this, tab] { this->start(tab); });
        }
        if (page.stopButton) {
            connect(page.stopButton, &QPushButton::clicked, this, [this, tab] { stop(tab); });
        }
        if (page.keywordBox) {
            // Lets the single event filter tell which tab's box got the key.
            page.keywordBox->setProperty("searchTab", tab);
            page.keywordBox->installEventFilter(this);
        }
    }
}

void SearchControl::setEngine(int tab, EngineFactory factory) {
    if (tab >= 0 && tab < kSearchTabs) engines_[tab] = std::move(factory);
}

void SearchControl::setStartStep(int tab, std::function<void()> step) {
    if (tab >= 0 && tab < kSearchTabs) startSteps_[tab] = std::move(step);
}

void SearchControl::start(int tab) {
    if (tab < 0 || tab >= kSearchTabs) return;
    window_.setStatusPart(kStatusPart, fromText(search_text::kSearching));
    const SearchPage& page = pages_[tab];
    if (page.startButton) page.startButton->setEnabled(false);
    // The keyword is recorded whether or not a worker starts afterwards.
    if (page.keywordBox && page.history) page.history->record(page.keywordBox->text());
    if (startSteps_[tab]) startSteps_[tab]();
    showColumnsOf(tab);
    startWorker(tab);
}

void SearchControl::showColumnsOf(int tab) {
    const SearchPage& page = pages_[tab];
    if (!page.list) return;
    // Without a mode combo, mode 0 is used.
    const int mode = page.modeCombo ? page.modeCombo->currentIndex() : 0;
    const std::vector<int> shown = shownColumns(searchTab(tab), *sourceCatalog(), mode);
    const int columns = page.list->model() ? page.list->model()->columnCount() : 0;
    for (int column = 0; column < columns; ++column) {
        const bool show = std::find(shown.begin(), shown.end(), column) != shown.end();
        // Only columns whose hidden state is wrong are touched. For example, a hidden column that
        // should show is unhidden, and a hidden column that should stay hidden is left alone.
        if (page.list->isColumnHidden(column) == show) page.list->setColumnHidden(column, !show);
    }
}

void SearchControl::enter(int tab) {
    if (tab < 0 || tab >= kSearchTabs) return;
    start(tab);
    if (QWidget* list = pages_[tab].list) list->setFocus(Qt::OtherFocusReason);
}

void SearchControl::stop(int tab) {
    if (tab < 0 || tab >= kSearchTabs) return;
    // From here on every request of the slot's worker does nothing, and its
    // running page fetch is aborted.
    if (slot_) slot_->requestStop();
    if (QPushButton* button = pages_[tab].startButton) button->setEnabled(true);
    window_.setStatusPart(kStatusPart, fromText(search_text::kStopped));
    window_.hideProgress();
}

void SearchControl::startWorker(int tab) {
    if (tab < 0 || tab >= kSearchTabs || !engines_[tab]) return;
    // A fresh engine for each worker, so a new search shares no engine state with one still
    // running.
    std::unique_ptr<SearchEngine> engine = engines_[tab]();
    if (!engine) return;
    SharedStopToken token = makeStopToken();
    const SearchPage& page = pages_[tab];
    auto port = std::make_unique<QtSearchPort>(window_, page, token);
    writeTabInputs(page);
    // Counted before the thread exists, so runningWorkers never misses a started worker; the count
    // is undone if no thread can be made.
    workersRunning.fetch_add(1);
    try {
        // The thread owns the engine and port and shares the inputs and token. Port and engine are
        // destroyed before the count drops, so a zero count means their destructors have finished.
        std::thread([engine = std::move(engine), port = std::move(port),
                     inputs = std::shared_ptr<const TabInputs>(page.inputs), token]() mutable {
            runSearch(*engine, *inputs, *port, *token, fetchSettings());
            port.reset();
            engine.reset();
            workersRunning.fetch_sub(1);
        }).detach();
    } catch (const std::system_error&) {
        // No thread: the tab stays in the searching state until it is stopped.
        workersRunning.fetch_sub(1);
        return;
    }
    // Only a launched worker replaces the slot; the previous worker's token is not asked to stop
    // here.
    slot_ = std::move(token);
    window_.showProgress(0, -1);
}

const Endpoints& SearchControl::hosts() const {
    // Falls back to the process-wide table when no other table has been set.
    return hosts_ ? *hosts_ : endpoints();
}

void SearchControl::setHosts(Endpoints hosts) {
    hosts_ = std::move(hosts);
}

int SearchControl::runningWorkers() {
    return workersRunning.load();
}

bool SearchControl::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter starts the search and is consumed, so the box does not handle it too; other
            // events go on to the default filter.
            enter(watched->property("searchTab").toInt());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace orvanix
