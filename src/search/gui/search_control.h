#pragma once

#include <QObject>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "search/search_frame.h"
#include "search/search_tabs.h"
#include "web/endpoints.h"
#include "web/stop_token.h"

namespace orvanix {

struct SearchPages;
class WindowPort;

// Starting and stopping the searches of the four tabs, and the one search worker
// slot they share. Lives on the GUI thread as a child of the main window; the
// slot is read and written only there.
class SearchControl : public QObject {
    Q_OBJECT
public:
    // Makes a new engine for each worker of a tab.
    using EngineFactory = std::function<std::unique_ptr<SearchEngine>()>;

    // Binds the pages' start and stop buttons and keyword boxes; a child of the
    // window.
    SearchControl(WindowPort& window, SearchPages& pages);

    // The engine of a tab's workers. A tab without one shows the start steps but
    // starts no worker, so it stays in the searching state until stopped.
    void setEngine(int tab, EngineFactory factory);

    // A step of a tab's start between disabling its button and starting its worker
    // (the goods tab makes its search address there).
    void setStartStep(int tab, std::function<void()> step);

    // Start: status "正在搜索中。。。。", start button disabled, the tab's start step,
    // a new worker into the slot.
    void start(int tab);
    // Enter in the tab's keyword box: the start steps (also while the start button
    // is disabled), then the keyboard focus goes to the tab's result list.
    void enter(int tab);
    // Stop: ends the slot's worker, whichever tab started it, enables this tab's
    // start button and sets the status "搜索已停止". Rows and row count stay.
    void stop(int tab);
    // A new worker of `tab` into the slot, without the other start steps.
    void startWorker(int tab);

    // The hosts the tabs' engines and start steps use: the process-wide table
    // unless another is set (tests point them at a local server).
    const Endpoints& hosts() const;
    void setHosts(Endpoints hosts);

    // The slot: the stop token of the newest worker; empty before the first start.
    const SharedStopToken& slot() const { return slot_; }

    // Search workers of the whole process that have not ended yet.
    static int runningWorkers();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shows the columns the tab's search fills in its mode, hides the others.
    void showColumnsOf(int tab);

    WindowPort& window_;
    SearchPages& pages_;
    std::array<EngineFactory, kSearchTabs> engines_;
    std::array<std::function<void()>, kSearchTabs> startSteps_;
    SharedStopToken slot_;
    std::optional<Endpoints> hosts_;
};

}  // namespace orvanix
