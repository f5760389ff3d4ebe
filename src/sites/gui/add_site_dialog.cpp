/*
 * Builds the 添加窗口 dialog by hand, with fixed geometry. openAddSiteDialog keeps at most one open
 * dialog per site list, recorded in SiteListState. Confirming, through 确定 or Enter in the address
 * box, appends the typed name and address to the site table, asks the state to show page 0 afresh,
 * and closes the dialog. Each time the dialog is shown, it is centred over its owner window.
 */
#include "sites/gui/add_site_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "base/gui/message_port.h"
#include "base/gui/qstring_text.h"
#include "sites/centred_position.h"
#include "sites/gui/site_list_state.h"
#include "sites/gui/site_panel.h"
#include "sites/site_table.h"

namespace orvanix {

namespace {

// Advice only: nothing checks the address against it.
const char* const kAddressRule =
    "网址添加规则:\n"
    "只填顶级域名,例: weiyun.com 或 115.com\n"
    "错:www.115.com http://115.com http://www.115.com";

// Makes a child widget with a fixed position and size; its parent owns it through Qt's object
// tree, so callers never delete it.
template <typename T>
T* place(QWidget* parent, const char* name, int x, int y, int w, int h) {
    auto* widget = new T(parent);
    widget->setObjectName(QString::fromUtf8(name));
    widget->setGeometry(x, y, w, h);
    return widget;
}

QLabel* label(QWidget* parent, const char* name, const char* text, int x, int y, int w, int h) {
    auto* widget = place<QLabel>(parent, name, x, y, w, h);
    widget->setText(QString::fromUtf8(text));
    return widget;
}

// Every button here is 80 by 32 pixels; only its position and text vary.
QPushButton* button(QWidget* parent, const char* name, const char* text, int x, int y) {
    auto* widget = place<QPushButton>(parent, name, x, y, 80, 32);
    widget->setText(QString::fromUtf8(text));
    // Enter belongs to the address box alone: no button takes it.
    widget->setAutoDefault(false);
    widget->setDefault(false);
    return widget;
}

// Both the main-keyboard Return and the keypad Enter count. Any event other than a key press is
// not Enter.
bool isEnter(const QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

AddSiteDialog::AddSiteDialog(QWidget& owner, SiteListState& state)
    : QDialog(&owner), owner_(owner), state_(state) {
    setObjectName(QStringLiteral("添加窗口"));
    setWindowTitle(QString());
    setFixedSize(kWidth, kHeight);

    label(this, "透明标签1", "名称:", 16, 24, 32, 24);
    name_ = place<QLineEdit>(this, "编辑框1", 48, 24, 192, 32);
    label(this, "透明标签2", "网址", 17, 64, 31, 28);
    address_ = place<QLineEdit>(this, "编辑框2", 48, 64, 192, 32);
    QPushButton* ok = button(this, "按钮_确认添加", "确定", 24, 112);
    QPushButton* cancel = button(this, "按钮_取消添加", "取消", 152, 112);
    QLabel* rule = label(this, "透明标签3", kAddressRule, 21, 146, 232, 48);
    QFont small = rule->font();
    small.setPixelSize(9);
    small.setLetterSpacing(QFont::AbsoluteSpacing, -0.3);
    rule->setFont(small);

    // The dialog filters the address box's events, so eventFilter sees Enter before the box does.
    address_->installEventFilter(this);
    connect(ok, &QPushButton::clicked, this, &AddSiteDialog::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void AddSiteDialog::confirm() {
    if (name_->text().isEmpty() || address_->text().isEmpty()) {
        state_.messages().inform(kInfoTitle, QStringLiteral("-_-。sorry！ 信息不全!怎么能添加呢!"));
        return;
    }
    // Stored exactly as typed. When the table cannot take it, nothing is added and
    // the dialog closes all the same.
    appendSite(siteTablePath(), toText(name_->text()), toText(address_->text()));
    // Page 0 is shown afresh even when the append failed.
    state_.showPage(0);
    accept();
}

bool AddSiteDialog::eventFilter(QObject* watched, QEvent* event) {
    // Enter with either box empty falls through to the default handling, so nothing is added and
    // no message appears; only 确定 explains what is missing.
    if (watched == address_ && isEnter(event) && !name_->text().isEmpty() &&
        !address_->text().isEmpty()) {
        confirm();
        // Returning true keeps the key press from reaching the line edit and the dialog.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void AddSiteDialog::showEvent(QShowEvent* event) {
    // Centred over the main window, even where that is partly off screen.
    const QRect owner = owner_.frameGeometry();
    const ScreenPoint at =
        centredPosition(owner.x(), owner.y(), owner.width(), owner.height(), kWidth, kHeight);
    move(at.x, at.y);
    QDialog::showEvent(event);
}

AddSiteDialog& openAddSiteDialog(const SitePanel& panel) {
    SiteListState& state = *panel.state;
    // A closed dialog may linger until its deletion runs; only an open one counts.
    AddSiteDialog* dialog = state.dialog();
    // A dialog that is hidden but not yet deleted gets replaced by a new one, and the state then
    // points at the new one.
    if (!dialog || !dialog->isVisible()) {
        dialog = new AddSiteDialog(*panel.list->window(), state);
        // Each dialog is freed when it closes, and the QPointer held in SiteListState then reads
        // nullptr.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowModality(Qt::ApplicationModal);
        state.setDialog(dialog);
    }
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return *dialog;
}

}  // namespace orvanix
