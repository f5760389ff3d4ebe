#include "search/gui/search_events.h"

#include <QLineEdit>
#include <QTimer>

#include "base/gui/qstring_text.h"
#include "base/gui/window_port.h"
#include "search/gui/goods_preview.h"
#include "search/gui/keyword_completion.h"
#include "search/gui/report_list.h"
#include "search/gui/row_menu.h"
#include "search/gui/search_control.h"
#include "search/gui/search_keys.h"
#include "search/gui/search_pages.h"
#include "search/gui/tab_input_binding.h"
#include "search/search_port.h"
#include "search/search_tabs.h"
#include "sites/site_table.h"
#include "sites/ticked_sites.h"
#include "web/endpoints.h"

namespace orvanix {

namespace {

// A tab whose search address is made when its search starts: the start steps make
// it from the keyword box, a click on a sort header from the keyword box and the
// sort's suffix, which also starts a worker (the start button stays as it is). A
// worker that runs already reads the new address at its next page.
void attachStartAddress(WindowPort& window, SearchControl& control, const SearchPage& page) {
    const SearchTabInfo& tab = searchTab(page.tab);
    QLineEdit* keywordBox = page.keywordBox;
    auto setAddress = [&control, &tab, inputs = page.inputs, keywordBox](std::string_view suffix) {
        inputs->setStartAddress(
            tab.startAddress(control.hosts(), toText(keywordBox->text()), suffix));
    };
    control.setStartStep(tab.page, [setAddress] { setAddress(""); });
    QObject::connect(page.list, &ReportList::headerClicked, &control,
                     [&window, &control, &tab, setAddress](int column) {
                         for (const SortItem& sort : tab.sortItems) {
                             if (sort.column != column) continue;
                             window.setStatusPart(kStatusPart, fromText(sort.status));
                             setAddress(sort.suffix);
                             control.startWorker(tab.page);
                         }
                     });
}

// The picture preview of a tab's list, driven by the page's timer `时钟1`.
void attachPreview(WindowPort& window, SearchPage& page) {
    const SearchTabInfo& tab = searchTab(page.tab);
    if (!page.timer) qFatal("the goods page has no timer");
    auto* preview = new GoodsPreview(window, *page.list, tab.pictureColumn, *page.timer);
    page.preview = preview;
    // A right click hides the preview before the list's menu opens.
    window.beforePopUp(preview, [preview, menu = page.menu](const QMenu& opening) {
        if (&opening == menu) preview->hidePreview();
    });
}

}  // namespace

void attachSearchPages(SearchPages& pages, WindowPort& window) {
    auto* control = new SearchControl(window, pages);
    pages.control = control;
    for (SearchPage& page : pages.tabs) {
        const SearchTabInfo& tab = searchTab(page.tab);
        bindTabInputs(page);
        if (tab.startAddress) attachStartAddress(window, *control, page);
        if (tab.makeEngine) {
            control->setEngine(tab.page, [control, &tab] {
                // The netdisk search finds its site addresses in the site table.
                const EngineContext context{control->hosts(),
                                            [](const std::vector<std::string>& names) {
                                                return tickedSitePairs(siteTablePath(), names);
                                            }};
                return tab.makeEngine(context);
            });
        }
        if (tab.pictureColumn >= 0) attachPreview(window, page);
        attachRowMenu(window, page);
    }
    attachKeywordCompletion(pages);
    attachSearchKeys(window, pages);
}

}  // namespace orvanix
