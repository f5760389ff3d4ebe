#include "app/gui/main_window.h"

#include <QCloseEvent>
#include <QTabWidget>

#include "app/gui/app_services.h"
#include "app/gui/main_window_pages.h"
#include "app/gui/window_keys.h"
#include "base/gui/design_controls.h"
#include "base/gui/tab_control.h"
#include "search/gui/report_list.h"
#include "search/search_tabs.h"

// Resources of a static library must be registered by hand.
static void initResources() {
    Q_INIT_RESOURCE(resources);
}

namespace orvanix {

namespace {

// The tray menu, the window's own; the pages build theirs.
constexpr const char* kTrayMenu = "托盘";

}  // namespace

MainWindow::MainWindow()
    : shell_(std::make_unique<DesktopShell>()),
      trayAvailable_([] { return QSystemTrayIcon::isSystemTrayAvailable(); }) {
    initResources();
    setObjectName(QStringLiteral("主窗口"));
    setWindowTitle(kTitle);
    setWindowIcon(QIcon(QStringLiteral(":/orvanix/tray.png")));
    // The design size 943x620 counts the frame; this is the client area inside it.
    move(50, 50);
    resize(kClientSize);

    tabs_ = new TabControl(this);
    tabs_->setObjectName(QStringLiteral("高级选择夹1"));
    tabs_->setGeometry(8, 8, 920, 555);
    buildPages();

    statusBar_ = new StatusBar(this);
    statusBar_->setGeometry(0, 566, 938, 20);

    buildTray();
}

MainWindow::~MainWindow() = default;

void MainWindow::buildPages() {
    skinCombo_ = buildTopControls(*this);
    // The site list sits on the netdisk page, between its combo and its results.
    searchPages_[kNetdiskTab] =
        buildNetdiskPage(*tabs_, [this](QWidget& page) { sitePanel_ = buildSitePanel(page); });
    searchPages_[kNetdiskTab].checkList = sitePanel_.list;
    searchPages_[kMagnetTab] = buildMagnetPage(*tabs_);
    searchPages_[kShareTab] = buildSharePage(*tabs_);
    searchPages_[kShoppingTab] = buildShoppingPage(*tabs_);
    feedback_ = buildFeedbackPage(*tabs_);

    // Every report list pops up its menu on a right click, and from the keyboard
    // on its current row.
    for (const SearchPage& page : searchPages_.tabs) {
        QMenu* menu = page.menu;
        ReportList* list = page.list;
        connect(list, &ReportList::rightClicked, this, [this, menu] { popUp(*menu); });
        connect(list, &ReportList::menuKeyPressed, this,
                [this, menu, list] { popUpAt(*menu, list->menuPosition()); });
    }
    attachWindowKeys(*this);
}

void MainWindow::popUp(QMenu& menu) {
    popUpAt(menu, shell_->pointerPosition() + QPoint(3, 3));
}

void MainWindow::popUpAt(QMenu& menu, QPoint position) {
    emit aboutToPopUp(&menu);
    menu.popup(position);
}

void MainWindow::beforePopUp(QObject* receiver, std::function<void(const QMenu&)> act) {
    connect(this, &MainWindow::aboutToPopUp, receiver,
            [act = std::move(act)](const QMenu* menu) { act(*menu); });
}

AppServices& MainWindow::services() {
    // Made on first use: its maker's host is the endpoint table's at that moment.
    if (!services_) services_ = new AppServices(this);
    return *services_;
}

MessagePort& MainWindow::messages() {
    return services().messages();
}

void MainWindow::setStatusPart(int part, const QString& text) {
    statusBar_->setPart(part, text);
}

void MainWindow::setStatusPartToolTip(int part, const QString& text) {
    statusBar_->setPartToolTip(part, text);
}

void MainWindow::showProgress(int done, int planned) {
    statusBar_->showProgress(done, planned);
}

void MainWindow::hideProgress() {
    statusBar_->hideProgress();
}

int MainWindow::currentPage() const {
    return tabs_->currentIndex();
}

void MainWindow::buildTray() {
    tray_ = new QSystemTrayIcon(QIcon(QStringLiteral(":/orvanix/tray.png")), this);
    tray_->setObjectName(QStringLiteral("托盘图标"));
    tray_->setToolTip(kTrayTip);
    connect(tray_, &QSystemTrayIcon::activated, this, &MainWindow::onTrayActivated);
    trayMenu_ = popupMenu(this, kTrayMenu);
    trayMenu_->addAction(QStringLiteral("打开主程序"));
    trayMenu_->addSeparator();
    quitItem_ = trayMenu_->addAction(QStringLiteral("退出"));
    connect(quitItem_, &QAction::triggered, this, &MainWindow::quitFromTray);
}

void MainWindow::showTrayIcon() {
    tray_->show();
}

void MainWindow::onTrayActivated(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
        case QSystemTrayIcon::DoubleClick:
            showNormal();
            activateWindow();
            break;
        case QSystemTrayIcon::Context:
            popUp(*trayMenu_);
            break;
        default:
            break;  // a single left click does nothing
    }
}

void MainWindow::quitFromTray() {
    tray_->hide();
    close();
}

void MainWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A minimised window leaves the task bar and waits behind the tray icon, but
    // only when there is a tray to bring it back from.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized) &&
        trayAvailable_()) {
        hide();
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    tray_->hide();
    emit closed();
}

}  // namespace orvanix
