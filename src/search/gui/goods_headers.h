#pragma once

namespace orvanix {

class ReportList;
struct SearchTabInfo;

// The goods list's sort headers (销量, 价格): a click on one runs the search again,
// sorted by the site, so the list takes the click from the rows' own ordering and
// shows them in the order they came. The search itself starts from the list's
// headerClicked, once the search is attached.
void claimSortHeaders(ReportList& list, const SearchTabInfo& tab);

}  // namespace orvanix
