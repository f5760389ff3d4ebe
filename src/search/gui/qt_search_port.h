#pragma once

#include <QPointer>
#include <QStringList>
#include <memory>
#include <mutex>
#include <vector>

class QPushButton;
class QWidget;

#include "search/gui/report_list.h"
#include "search/search_port.h"
#include "search/search_tabs.h"
#include "web/stop_token.h"

namespace orvanix {

struct SearchPage;
class WindowPort;

// The window's side of a search worker's port. Every call is performed on the GUI
// thread, in the order the worker made them; there the worker's stop token is
// checked first, so once a stop has been handled the worker's requests do nothing
// (a page adds nothing, the row count reads 0). The worker waits for each call
// but a page's: pages go ahead of it, a few at most, so that it fetches and cuts
// on while the GUI thread lists what it found, all the pages waiting at once.
// Made on the GUI thread, used by one worker.
class QtSearchPort : public SearchPort {
public:
    QtSearchPort(WindowPort& window, const SearchPage& page, SharedStopToken stop);

    void clearRows() override;
    int rowCount() override;
    void addPage(std::span<const RowCells> rows) override;
    void setStatus(int part, std::string_view text) override;
    void enableStart() override;
    void showHealth(std::span<const std::string> lines) override;
    void showProgress(int done, int planned) override;
    void endProgress() override;

private:
    // Runs `work` with the window on the GUI thread unless the worker was stopped
    // or the window is gone; then `fallback` is the result.
    template <typename Result, typename Work>
    Result request(Result fallback, Work&& work);
    template <typename Work>
    void request(Work&& work);

    // The window and the tab's controls, taken when the port is made; dereferenced
    // on the GUI thread only, the window while `alive_` says it is there.
    WindowPort& window_;
    QPointer<QWidget> alive_;
    QPointer<ReportList> resultList_;
    QPointer<QPushButton> startButton_;
    SharedStopToken stop_;
    // Rows of the pages the worker found and the GUI thread has not taken yet.
    // Whatever waits when the GUI thread comes to them goes into the list in one
    // step: an ordered list then moves its shown rows once for all those pages.
    struct PendingRows {
        std::mutex mutex;
        std::vector<QStringList> rows;
        int pages = 0;
    };
    std::shared_ptr<PendingRows> pending_ = std::make_shared<PendingRows>();
};

}  // namespace orvanix
