#pragma once

#include <string>
#include <string_view>

#include "search/bound_source.h"
#include "search/search_frame.h"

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

// The goods search's address without its page offset: "http://", the host,
// "/search?q=", every byte of the keyword in GB18030 as "%XX", then the
// sort suffix ("&sort=sale-desc", "&sort=price-asc" or nothing).
std::string shoppingSearchAddress(std::string_view host, std::string_view keyword,
                                  std::string_view sortSuffix);

// The search of the goods tab, as its definition (goods.yaml) says. The count is
// read once, when the search starts: its number divided by the goods a page lists
// (44) gives the pages. Each page is asked for at the start address as it is then,
// plus "&s=" and the page's offset (0, 44, 88, ...), through the HTTP request
// routine, so the site's cookies go from page to page.
class ShoppingSearch : public SearchEngine {
public:
    ShoppingSearch();

    void prepare(const TabInputs& inputs, SearchPort& port) override;
    std::optional<PageRequest> nextPage(const TabInputs& inputs, SearchPort& port) override;
    const AnswerReader& reader(const PageRequest&) const override { return *source_->reader; }
    FetchRoute fetchRoute() const override { return source_->route; }
    // The site's cookies come with the first page's reply.
    bool firstPageFirst() const override { return source_->firstPageFirst; }
    int delayMs() const override { return source_->delayMs; }
    int plannedPages() const override { return pages_; }

private:
    SourcePointer source_;
    int pages_ = 0;
    int page_ = 0;
};

}  // namespace orvanix
