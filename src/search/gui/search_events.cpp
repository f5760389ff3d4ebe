#include <QLineEdit>
#include <QTimer>

#include "app/gui/event_map.h"
#include "app/gui/gbk_qstring.h"
#include "app/gui/main_window.h"
#include "search/gui/goods_preview.h"
#include "search/gui/keyword_completion.h"
#include "search/gui/row_menu.h"
#include "search/gui/search_control.h"
#include "search/gui/search_keys.h"
#include "search/search_port.h"
#include "search/search_tabs.h"
#include "sites/site_table.h"
#include "sites/ticked_sites.h"
#include "web/endpoints.h"

namespace orvanix {

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// A tab whose search address is made when its search starts: the start steps make
// it from the keyword box, a click on a sort header from the keyword box and the
// sort's suffix, which also starts a worker (the start button stays as it is).
void attachStartAddress(MainWindow& window, SearchControl& control, const SearchTabInfo& tab,
                        const std::shared_ptr<SharedAddress>& address) {
    auto* keywordBox = window.control<QLineEdit>(u(tab.controls.keywordBox));
    auto setAddress = [&control, &tab, address, keywordBox](std::string_view suffix) {
        address->set(tab.startAddress(control.hosts(), toGbk(keywordBox->text()), suffix));
    };
    control.setStartStep(tab.page, [setAddress] { setAddress(""); });
    ReportList& list = window.reportList(u(tab.controls.resultList));
    QObject::connect(&list, &ReportList::headerClicked, &control,
                     [&window, &control, &tab, setAddress](int column) {
                         for (const SortItem& sort : tab.sortItems) {
                             if (sort.column != column) continue;
                             window.statusBar().setPart(kStatusPart, fromGbk(sort.status));
                             setAddress(sort.suffix);
                             control.startWorker(tab.page);
                         }
                     });
}

// The picture preview of a tab's list, driven by the page's timer `时钟1`.
void attachPreview(MainWindow& window, const SearchTabInfo& tab) {
    ReportList& list = window.reportList(u(tab.controls.resultList));
    auto* timer = window.findChild<QTimer*>(u("时钟1"));
    if (!timer) qFatal("the goods page has no timer");
    auto* preview = new GoodsPreview(window, list, tab.pictureColumn, *timer);
    // A right click hides the preview before the list's menu opens.
    const QString menu = u(tab.menu);
    QObject::connect(&window, &MainWindow::aboutToPopUp, preview,
                     [preview, menu](const QString& caption) {
                         if (caption == menu) preview->hidePreview();
                     });
}

}  // namespace

void attachSearch(MainWindow& window, ProcessState&) {
    auto* control = new SearchControl(window);
    for (const SearchTabInfo& tab : searchTabs()) {
        std::shared_ptr<SharedAddress> address;
        if (tab.startAddress) {
            address = std::make_shared<SharedAddress>();
            attachStartAddress(window, *control, tab, address);
        }
        if (tab.makeEngine) {
            control->setEngine(tab.page, [control, &tab, address] {
                // The netdisk search finds its site addresses in the site table.
                const EngineContext context{control->hosts(),
                                            [](const std::vector<std::string>& names) {
                                                return tickedSitePairs(siteTablePath(), names);
                                            },
                                            address};
                return tab.makeEngine(context);
            });
        }
        if (tab.pictureColumn >= 0) attachPreview(window, tab);
        attachRowMenu(window, tab);
    }
    attachKeywordCompletion(window);
    attachSearchKeys(window);
}

}  // namespace orvanix
