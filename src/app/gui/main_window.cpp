#include "app/gui/main_window.h"

#include <QCloseEvent>
#include <QTabWidget>

#include "app/gui/app_services.h"
#include "app/gui/main_window_pages.h"
#include "app/gui/window_keys.h"
#include "base/gui/tab_control.h"
#include "search/gui/report_list.h"
#include "search/search_tabs.h"

// Resources of a static library must be registered by hand.
static void initResources() {
    Q_INIT_RESOURCE(resources);
}

namespace orvanix {

namespace {

struct MenuSpec {
    const char* caption;
    std::initializer_list<const char*> items;  // "-" is a separator
};

// The menus that belong to no search tab; each search tab's list menu comes from
// its description.
const MenuSpec kMenus[] = {
    {"选择框右键菜单", {"添加项目", "数据不对?", "-", "删除此项"}},
    {"托盘", {"打开主程序", "-", "退出"}},
};

QMenu* newMenu(QWidget* owner, QHash<QString, QMenu*>& menus, const char* caption) {
    auto* menu = new QMenu(owner);
    menu->setObjectName(QString::fromUtf8(caption));
    menu->setTitle(QString::fromUtf8(caption));
    menus.insert(menu->title(), menu);
    return menu;
}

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

    buildMenus();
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
        const QString caption = QString::fromUtf8(searchTab(page.tab).menu);
        ReportList* list = page.list;
        connect(list, &ReportList::rightClicked, this, [this, caption] { popUp(caption); });
        connect(list, &ReportList::menuKeyPressed, this,
                [this, caption, list] { popUpAt(caption, list->menuPosition()); });
    }
    attachWindowKeys(*this);
}

void MainWindow::buildMenus() {
    for (const auto& spec : kMenus) {
        QMenu* menu = newMenu(this, menus_, spec.caption);
        for (const char* item : spec.items) {
            if (QByteArrayView(item) == "-") {
                menu->addSeparator();
            } else {
                menu->addAction(QString::fromUtf8(item));
            }
        }
    }
    for (const SearchTabInfo& tab : searchTabs()) {
        QMenu* menu = newMenu(this, menus_, tab.menu);
        for (const MenuItem& item : tab.menuItems) {
            if (item.action == RowAction::separator) {
                menu->addSeparator();
            } else {
                menu->addAction(QString::fromUtf8(item.caption));
            }
        }
    }
}

QMenu* MainWindow::menu(const QString& caption) const {
    return menus_.value(caption);
}

QAction* MainWindow::menuAction(const QString& menuCaption, const QString& itemCaption) const {
    const QMenu* found = menu(menuCaption);
    if (!found) return nullptr;
    for (QAction* action : found->actions()) {
        if (!action->isSeparator() && action->text() == itemCaption) return action;
    }
    return nullptr;
}

void MainWindow::popUp(const QString& menuCaption) {
    popUpAt(menuCaption, shell_->pointerPosition() + QPoint(3, 3));
}

void MainWindow::popUpAt(const QString& menuCaption, QPoint position) {
    emit aboutToPopUp(menuCaption);
    if (QMenu* found = menu(menuCaption)) found->popup(position);
}

void MainWindow::beforePopUp(QObject* receiver, std::function<void(const QString&)> act) {
    connect(this, &MainWindow::aboutToPopUp, receiver, std::move(act));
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
    connect(menuAction(QStringLiteral("托盘"), QStringLiteral("退出")), &QAction::triggered, this,
            &MainWindow::quitFromTray);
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
            popUp(QStringLiteral("托盘"));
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
