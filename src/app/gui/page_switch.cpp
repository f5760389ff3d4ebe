/*
 * Reacts to a change of the main window's page. It stores the page index as a setting, then, for a
 * page that has a description, shows that text in the status bar through callOnGui. On page 0 it
 * also starts the site list's loader, and on the feedback page it shows the feedback view.
 */
#include "app/gui/page_switch.h"

#include <QString>

#include "app/gui/feedback_page.h"
#include "app/gui/main_window.h"
#include "base/gui/gui_call.h"
#include "base/settings.h"
#include "search/gui/search_tab_widgets.h"
#include "search/search_port.h"
#include "search/search_tabs.h"
#include "sites/gui/site_list.h"

namespace orvanix {

namespace {

constexpr const char* kFeedbackDescription = "有什么意见或建议都说出来吧!我会很快解决的哈!";

// Status part 5 for a page: the search tabs' own descriptions, then the feedback page's.
const char* pageDescription(int page) {
    if (page >= 0 && page < kSearchTabs) return tabWidgets(page).description;
    return page == kFeedbackPage ? kFeedbackDescription : nullptr;
}

}  // namespace

void handlePageSwitch(MainWindow& window, int page) {
    writeSettingIndex(setting::kPage, page);
    const char* text = pageDescription(page);
    // A page with no description (outside the search tabs and not the feedback page) stops here,
    // with its index already written.
    if (text == nullptr) return;

    const QString description = QString::fromUtf8(text);
    callOnGui(&window, [&] {
        window.statusBar().setPart(kDescriptionPart, description);
        if (page == 0) startSiteListLoader(window.sitePanel());
        if (page == kFeedbackPage) showFeedbackPage(window);
    });
}

}  // namespace orvanix
