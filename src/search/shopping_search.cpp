/*
 * Makes the goods search's addresses from the catalog source "goods". shoppingSearchAddress
 * expands the source's start template with the host, encoded keyword and sort suffix.
 * ShoppingSearch's prepare fixes the page count and resets the page index before nextPage hands
 * out one request per page.
 */
#include "search/shopping_search.h"

#include <algorithm>

#include "search/count_text.h"

namespace orvanix {

namespace {

SourcePointer goodsSource() {
    return catalogSource("goods");
}

}  // namespace

std::string shoppingSearchAddress(std::string_view host, std::string_view keyword,
                                  std::string_view sortSuffix) {
    const SourcePointer source = goodsSource();
    const std::string encoded = source->encodedKeyword(keyword);
    TemplateValues values;
    values.host = host;
    values.keyword = encoded;
    values.sort = sortSuffix;
    return expandTemplate(source->startAddress, values);
}

ShoppingSearch::ShoppingSearch() : source_(goodsSource()) {}

void ShoppingSearch::prepare(const TabInputs& inputs, SearchPort&) {
    const int count = countFromText(inputs.count().text);
    // A negative page count from the source is clamped to zero, so the search requests no pages.
    pages_ = std::max(0, source_->pageCount(count));
    page_ = 0;
}

std::optional<PageRequest> ShoppingSearch::nextPage(const TabInputs& inputs, SearchPort&) {
    if (page_ >= pages_) return std::nullopt;
    // Read again for each page, so a sort started meanwhile takes effect from the next page.
    const std::string start = inputs.startAddress();
    TemplateValues values;
    values.start = start;
    // Page 2 (page_ 2) gets offset perPage × 2, and its page number is shifted by the source's
    // firstPage.
    values.offset = source_->perPage * page_;
    values.page = page_ + source_->firstPage;
    ++page_;
    return PageRequest{expandTemplate(source_->address, values), {}};
}

}  // namespace orvanix
