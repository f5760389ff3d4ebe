// The yardstick for start-up: a bare Qt window with the same kinds of controls
// as the main window (tabs, edit boxes, buttons, combos, a check list, report
// lists, labels, a status bar, a tray icon), the same texts on its tabs and first
// page, and the one piece of start work every start does: a libcurl request on a
// thread of its own (the version check). None of the program's own work.
//   bare_window [URL [ITEMS_FILE]]
// URL is requested once at start; ITEMS_FILE holds the check list's items, one a
// line (the program lists its sites there).
#include <curl/curl.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardItemModel>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTreeView>
#include <string>
#include <thread>

#include "search/gui/search_tab_widgets.h"
#include "search/search_tabs.h"

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

std::size_t discard(char*, std::size_t size, std::size_t count, void*) {
    return size * count;
}

void requestOnce(std::string url) {
    std::thread([url = std::move(url)] {
        CURL* curl = curl_easy_init();
        if (!curl) return;
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
        curl_easy_perform(curl);
        curl_easy_cleanup(curl);
    }).detach();
}

QStringList itemsOf(const char* path) {
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace orvanix;
    curl_global_init(CURL_GLOBAL_DEFAULT);
    QApplication app(argc, argv);
    if (argc > 1) requestOnce(argv[1]);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare-window"));
    window.resize(938, 586);
    auto* skins = new QComboBox(&window);
    skins->addItems({u("皮肤一"), u("皮肤二"), u("皮肤三"), u("皮肤四"), u("皮肤五")});
    skins->setGeometry(784, 3, 80, 22);
    auto* tabs = new QTabWidget(&window);
    tabs->setGeometry(8, 8, 920, 555);
    for (int i = 0; i < kSearchTabs; ++i) {
        const SearchTabInfo& info = searchTab(i);
        auto* page = new QWidget;
        tabs->addTab(page, u(info.title));
        (new QLabel(u("关键字："), page))->move(26, 10);
        (new QLineEdit(page))->setGeometry(91, 10, 232, 24);
        (new QPushButton(u("开始搜索"), page))->setGeometry(327, 6, 80, 32);
        (new QPushButton(u("停止"), page))->setGeometry(416, 6, 80, 32);
        (new QLabel(u(tabWidgets(i).countLabel), page))->setGeometry(520, 14, 112, 20);
        auto* combo = new QComboBox(page);
        for (const ComboItem& item : info.countItems) combo->addItem(u(item.text));
        combo->setGeometry(632, 14, 72, 20);
        QStringList columns;
        for (const char* caption : info.columns) columns.append(u(caption));
        auto* model = new QStandardItemModel(0, static_cast<int>(columns.size()), page);
        model->setHorizontalHeaderLabels(columns);
        auto* list = new QTreeView(page);
        list->setModel(model);
        list->setGeometry(225, 50, 687, 475);
        if (i == 0) {
            auto* checks = new QListWidget(page);
            checks->setGeometry(16, 50, 200, 445);
            for (const QString& text : itemsOf(argc > 2 ? argv[2] : "")) {
                auto* item = new QListWidgetItem(text, checks);
                item->setCheckState(Qt::Unchecked);
            }
            (new QCheckBox(u("全选"), page))->move(18, 505);
            (new QPushButton(u("删除"), page))->setGeometry(74, 500, 64, 24);
            (new QPushButton(u("添加"), page))->setGeometry(152, 500, 64, 24);
        }
    }
    tabs->addTab(new QWidget, u("反馈留言"));
    const char* status[] = {"状态：", "空闲",   "列表数量：",
                            "0",      "说明：", "绿色无毒 永久免费 欢迎使用！"};
    for (int i = 0; i < 6; ++i) (new QLabel(u(status[i]), &window))->move(i * 100, 566);
    QSystemTrayIcon tray(QIcon(), &window);
    tray.show();
    window.show();
    return QApplication::exec();
}
