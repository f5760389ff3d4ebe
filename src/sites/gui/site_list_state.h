#pragma once

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>

#include "base/gui/message_port.h"

namespace orvanix {

class AddSiteDialog;

// What the site list keeps beside its controls: the message boxes it shows, the
// number of the newest load applied to the list, what shows a page afresh after
// the site table changed and the add-site dialog while it is open. Lives on the
// GUI thread.
class SiteListState : public QObject {
    Q_OBJECT

public:
    explicit SiteListState(QObject* parent);

    MessagePort& messages() { return *messages_; }
    void setMessages(std::unique_ptr<MessagePort> messages) { messages_ = std::move(messages); }

    // Loads are numbered as they start; an older load never replaces a newer one.
    bool takeLoad(std::uint64_t number);
    // The number of the load the list shows; 0 before the first.
    std::uint64_t appliedLoad() const { return appliedLoad_; }

    // Shows page `page` afresh, as a page switch does; nothing until it is set.
    void setShowPage(std::function<void(int page)> show) { showPage_ = std::move(show); }
    void showPage(int page) {
        if (showPage_) showPage_(page);
    }

    // The add-site dialog made last; nullptr when there is none or it is gone.
    AddSiteDialog* dialog() const;
    void setDialog(AddSiteDialog* dialog);

private:
    std::unique_ptr<MessagePort> messages_;
    std::uint64_t appliedLoad_ = 0;
    std::function<void(int page)> showPage_;
    QPointer<AddSiteDialog> dialog_;
};

}  // namespace orvanix
