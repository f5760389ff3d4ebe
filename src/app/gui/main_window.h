#pragma once

#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>
#include <functional>
#include <memory>

#include "app/gui/feedback_page.h"
#include "app/gui/status_bar.h"
#include "base/gui/shell_port.h"
#include "base/gui/window_port.h"
#include "search/gui/search_pages.h"
#include "sites/gui/site_panel.h"

class QComboBox;
class QTabWidget;

namespace orvanix {

class AppServices;

// The main window `主窗口`: the five tab pages, the status bar, the popup menus and
// the tray icon. The search pages and the site list are built by their own
// folders, which hand back their controls; the window keeps them and offers the
// pages what they need of it (WindowPort). Every control carries its name as
// objectName, for the skins' style sheets and the tests.
class MainWindow : public QWidget, public WindowPort {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("★Orvanix★V2.5");
    static constexpr QSize kClientSize{938, 586};
    static inline const QString kTrayTip = QStringLiteral("★★Orvan网络,追求完美★★");

    MainWindow();
    ~MainWindow() override;

    StatusBar& statusBar() { return *statusBar_; }
    QTabWidget& tabs() { return *tabs_; }

    // The pages' controls, as their builders handed them back.
    SearchPages& searchPages() { return searchPages_; }
    SitePanel& sitePanel() { return sitePanel_; }
    FeedbackFrame& feedbackFrame() { return feedback_; }
    // 组合框_皮肤, above the pages.
    QComboBox& skinCombo() { return *skinCombo_; }

    // What the application shell uses beside the window; made on first use.
    AppServices& services();

    // Opens a popup menu beside the pointer (3 pixels right of and below it).
    void popUp(QMenu& menu) override;
    // Opens a popup menu at a global position (a menu opened from the keyboard).
    void popUpAt(QMenu& menu, QPoint position) override;
    void beforePopUp(QObject* receiver, std::function<void(const QMenu&)> act) override;

    // WindowPort.
    QWidget& widget() override { return *this; }
    ShellPort& shell() override { return *shell_; }
    MessagePort& messages() override;
    void setStatusPart(int part, const QString& text) override;
    void setStatusPartToolTip(int part, const QString& text) override;
    void showProgress(int done, int planned) override;
    void hideProgress() override;
    int currentPage() const override;

    void setShell(std::unique_ptr<ShellPort> shell) { shell_ = std::move(shell); }

    // The tray icon; shown by showTrayIcon(), removed by "退出".
    QSystemTrayIcon& trayIcon() { return *tray_; }
    // The tray icon's menu 托盘 and its "退出".
    QMenu& trayMenu() { return *trayMenu_; }
    QAction& quitItem() { return *quitItem_; }
    void showTrayIcon();
    // Whether a system tray can take the window while it is minimised.
    void setTrayAvailable(std::function<bool()> available) {
        trayAvailable_ = std::move(available);
    }

    // The tray icon's mouse actions.
    void onTrayActivated(QSystemTrayIcon::ActivationReason reason);
    // The tray menu's "退出": removes the icon and closes the window.
    void quitFromTray();

signals:
    // The window has been closed; the program ends.
    void closed();
    // A popup menu is about to open (what must not stay in front of it goes now).
    void aboutToPopUp(const QMenu* menu);

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildPages();
    void buildTray();

    QTabWidget* tabs_ = nullptr;
    SearchPages searchPages_;
    SitePanel sitePanel_;
    FeedbackFrame feedback_;
    QComboBox* skinCombo_ = nullptr;
    StatusBar* statusBar_ = nullptr;
    AppServices* services_ = nullptr;
    QSystemTrayIcon* tray_ = nullptr;
    QMenu* trayMenu_ = nullptr;
    QAction* quitItem_ = nullptr;
    std::unique_ptr<ShellPort> shell_;
    std::function<bool()> trayAvailable_;
};

}  // namespace orvanix
