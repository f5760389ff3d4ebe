/*
 * Makes a click on a tab's site-sorted headers bypass the list's own row sorting.
 */
#include "search/gui/goods_headers.h"

#include <algorithm>
#include <vector>

#include "search/gui/report_list.h"
#include "search/search_tabs.h"

namespace orvanix {

void claimSortHeaders(ReportList& list, const SearchTabInfo& tab) {
    std::vector<int> headers;
    for (const SortItem& sort : tab.sortItems) headers.push_back(sort.column);
    if (headers.empty()) return;
    // For a sort column, the claim resets the list's ordering to column -1 and returns true, so
    // rows keep their arrival order. Any other column returns false and is left to the list.
    list.setHeaderClaim([&list, headers](int column) {
        if (std::find(headers.begin(), headers.end(), column) == headers.end()) return false;
        list.orderBy(-1, Qt::AscendingOrder);
        return true;
    });
}

}  // namespace orvanix
