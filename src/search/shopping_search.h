#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "search/search_frame.h"
#include "search/shared_address.h"

namespace orvanix {

// The columns of the goods result list.
enum ShoppingColumn : int {
    kGoodsNumber = 0,
    kGoodsName = 1,
    kGoodsListPrice = 2,
    kGoodsPrice = 3,
    kGoodsSales = 4,
    kGoodsShop = 5,
    kGoodsType = 6,
    kGoodsAddress = 7,
    kGoodsPicture = 8,
};

// Goods a result page lists, and so the step between page offsets.
inline constexpr int kGoodsPerPage = 44;

// The goods search's address without its page offset: "http://", the host,
// "/search?q=", every byte of the GBK keyword as "%XX" (no UTF-8 step), then the
// sort suffix ("&sort=sale-desc", "&sort=price-asc" or nothing).
std::string shoppingSearchAddress(std::string_view host, std::string_view keyword,
                                  std::string_view sortSuffix);

// The search of the goods tab. The count is read once, when the search starts:
// its number divided by 44 gives the pages. Each page is asked for at the shared
// address as it is then, plus "&s=" and the page's offset (0, 44, 88, ...), through
// the HTTP request routine, so the site's cookies go from page to page. A page
// lists at most 44 goods.
class ShoppingSearch : public SearchEngine {
public:
    explicit ShoppingSearch(std::shared_ptr<const SharedAddress> address);

    void prepare(SearchPort& port) override;
    std::optional<PageRequest> nextPage(SearchPort& port) override;
    const RecordRule& records() const override;
    FetchRoute fetchRoute() const override { return FetchRoute::pageTextRequest; }
    // The site's cookies come with the first page's reply.
    bool firstPageFirst() const override { return true; }
    std::vector<std::string> cutRecords(std::string_view page) const override;
    RowCells rowOf(std::string_view record, const PageRequest& request) const override;

private:
    std::shared_ptr<const SharedAddress> address_;
    int pages_ = 0;
    int page_ = 0;
};

}  // namespace orvanix
