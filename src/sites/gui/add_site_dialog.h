#pragma once

#include <QDialog>

class QLineEdit;

namespace orvanix {

class SiteListState;
struct SitePanel;

// The dialog 添加窗口: a name and an address are typed in; "确定" appends them to
// the site table and reloads the site list, "取消" and the close box just close.
class AddSiteDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 263;
    static constexpr int kHeight = 204;

    // A dialog over `owner` that adds to the list `state` belongs to.
    AddSiteDialog(QWidget& owner, SiteListState& state);

    // Adds the site when both boxes hold text (else says so) and closes.
    void confirm();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget& owner_;
    SiteListState& state_;
    QLineEdit* name_ = nullptr;
    QLineEdit* address_ = nullptr;
};

// Shows 添加窗口 over the window that holds the panel's list; that window takes no
// input while it is open. A second call while it is open just brings it to the
// front.
AddSiteDialog& openAddSiteDialog(const SitePanel& panel);

}  // namespace orvanix
