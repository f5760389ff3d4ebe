#include "search/shopping_search.h"

#include <algorithm>

#include "search/count_text.h"
#include "web/escape_decoding.h"
#include "web/text_cut.h"
#include "web/url_coding.h"

namespace orvanix {

namespace {

constexpr std::string_view kTmall = "\xCC\xEC\xC3\xA8\xC9\xCC\xB3\xC7";  // 天猫商城
constexpr std::string_view kTaobao = "\xCC\xD4\xB1\xA6\xCD\xF8";         // 淘宝网

std::string decoded(std::string cut) {
    return escapeDecoding(cut);
}

// In the order the columns are filled; the type (column 6) follows from the
// decoded address.
constexpr FieldRule kFields[] = {
    {kGoodsListPrice, "\"reserve_price\":\"", "\",\""},
    {kGoodsName, "\"raw_title\":\"", "\",\"icon\":", decoded},
    {kGoodsPrice, "\"view_price\":\"", "\",\""},
    {kGoodsSales, "view_sales\":\"", "\\"},  // up to the first backslash
    {kGoodsShop, "\",\"nick\":\"", "\",\"nid\"", decoded},
    {kGoodsAddress, "\"detail_url\":\"", "\",\"", decoded},
    {kGoodsPicture, "\"pic_url\":\"", "\",\"", decoded},
};

const RecordRule kRecords{"comment_count", "\"shopLink\"", kFields};

}  // namespace

std::string shoppingSearchAddress(std::string_view host, std::string_view keyword,
                                  std::string_view sortSuffix) {
    std::string address = "http://";
    address.append(host).append("/search?q=").append(urlEncoding(keyword, false));
    address.append(sortSuffix);
    return address;
}

ShoppingSearch::ShoppingSearch(std::shared_ptr<const SharedAddress> address)
    : address_(std::move(address)) {}

void ShoppingSearch::prepare(SearchPort& port) {
    pages_ = std::max(0, countFromText(port.selectedItemText(Combo::Count)) / kGoodsPerPage);
    page_ = 0;
}

std::optional<PageRequest> ShoppingSearch::nextPage(SearchPort&) {
    if (page_ >= pages_) return std::nullopt;
    const int offset = kGoodsPerPage * page_++;
    return PageRequest{address_->get() + "&s=" + std::to_string(offset), {}};
}

const RecordRule& ShoppingSearch::records() const {
    return kRecords;
}

std::vector<std::string> ShoppingSearch::cutRecords(std::string_view page) const {
    std::vector<std::string> records = SearchEngine::cutRecords(page);
    if (records.size() > kGoodsPerPage) records.resize(kGoodsPerPage);
    return records;
}

RowCells ShoppingSearch::rowOf(std::string_view record, const PageRequest& request) const {
    RowCells cells = SearchEngine::rowOf(record, request);
    const bool tmall = textSearch(cells[kGoodsAddress], "tmall") > 0;
    cells[kGoodsType] = std::string(tmall ? kTmall : kTaobao);
    return cells;
}

}  // namespace orvanix
