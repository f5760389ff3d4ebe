/*
 * Describes the four search tabs as one constant table in page order, which searchTabs and
 * searchTab hand out. Each entry ties together a tab's captions, column layout, ordering kinds,
 * combo items, settings section, command-line name and engine factory. The factories build a tab's
 * engine from an EngineContext. The netdisk factory binds its catalog source to the hosts and
 * passes the site lookup, the magnet and share factories bind all sources of their tab into a
 * ModeSearch, and the goods factory needs no context. Only the goods tab has a start-address
 * function and sort items, which build its first address from the keyword and a sort suffix.
 */
#include "search/search_tabs.h"

#include <array>

#include "base/settings_keys.h"
#include "search/magnet_sources.h"
#include "search/mode_search.h"
#include "search/netdisk_search.h"
#include "search/share_sources.h"
#include "search/shopping_search.h"
#include "web/endpoints.h"

namespace orvanix {

namespace {

// Each item's shown text and command-line word are the same number.
constexpr ComboItem kCounts20[] = {
    {"20", "20"}, {"40", "40"}, {"60", "60"}, {"80", "80"}, {"100", "100"},
};
// Steps of ten, matching sharePageCount, which turns a count into pages of ten.
constexpr ComboItem kShareCounts[] = {
    {"10", "10"}, {"20", "20"}, {"30", "30"}, {"40", "40"}, {"50", "50"},
    {"60", "60"}, {"70", "70"}, {"80", "80"}, {"90", "90"}, {"100", "100"},
};
// Multiples of 44, the number of goods a page lists, so each choice gives a whole number of pages
// (88 gives 2).
constexpr ComboItem kShoppingCounts[] = {
    {"44", "44"}, {"88", "88"}, {"132", "132"}, {"176", "176"}, {"220", "220"}, {"264", "264"},
};
// Shown text first, then the word the command line's --mode takes.
constexpr ComboItem kMagnetModes[] = {{"BT樱桃", "bt"}, {"DHT", "dht"}};
constexpr ComboItem kShareModes[] = {{"模式一", "1"}, {"模式二", "2"}, {"模式三", "3"}};

// Six columns, all filled by every netdisk search; the entry's linkColumn 5 is 网盘链接.
constexpr const char* kNetdiskColumns[] = {"序号",     "文件名",   "站点",
                                           "文件大小", "上传日期", "网盘链接"};
// After the file lists' own five columns, the ones only some sources fill.
constexpr const char* kMagnetColumns[] = {"序号", "文件名", "文件大小", "收录时间",
                                          "磁链", "来源",   "做种",     "下载数"};
// Column 5, 来源, sits at kSourceColumn and comes after the five fixed columns, so it appears only
// when the sources fill it.
constexpr const char* kShareColumns[] = {"序号",     "文件名",   "文件大小",
                                         "收录时间", "网盘链接", "来源"};
// Columns 0 to 4 (number to link) are filled by every magnet and share search.
constexpr int kFileColumns = 5;
// The index of 来源 in both the magnet and the share column lists.
constexpr int kSourceColumn = 5;
// Indices follow ShoppingColumn: 商品地址 is 7, the entry's linkColumn, and 图片地址 is 8, kGoodsPicture.
constexpr const char* kShoppingColumns[] = {"序号",     "商品名称", "原价",     "价格",    "销量",
                                            "店铺名称", "类型",     "商品地址", "图片地址"};

// One kind per netdisk column, in column order, so that size and date columns sort by value rather
// than by text.
constexpr ColumnKind kNetdiskKinds[] = {ColumnKind::number, ColumnKind::text, ColumnKind::text,
                                        ColumnKind::size,   ColumnKind::date, ColumnKind::text};
// The magnet and share lists: number, name, size, date, link; then source,
// seeders and leechers.
constexpr ColumnKind kFileKinds[] = {ColumnKind::number, ColumnKind::text,  ColumnKind::size,
                                     ColumnKind::date,   ColumnKind::text,  ColumnKind::text,
                                     ColumnKind::number, ColumnKind::number};
// The two prices and the sales count sort as numbers.
constexpr ColumnKind kShoppingKinds[] = {ColumnKind::number, ColumnKind::text,   ColumnKind::number,
                                         ColumnKind::number, ColumnKind::number, ColumnKind::text,
                                         ColumnKind::text,   ColumnKind::text,   ColumnKind::text};

// Binds the catalog's "netdisk" source to the context's hosts and passes the site lookup through.
std::unique_ptr<SearchEngine> makeNetdisk(const EngineContext& context) {
    return std::make_unique<NetdiskSearch>(bindSource(catalogSource("netdisk"), context.endpoints),
                                           context.siteLookup);
}

// The shipped sources of the mode combo, then the ones users added.
// The item after them asks every source at once.
std::unique_ptr<SearchEngine> makeMagnet(const EngineContext& context) {
    // Binds every magnet source to the hosts and passes the column that the tab entry names as its
    // sourceColumn.
    return std::make_unique<ModeSearch>(boundSources(SourceTab::magnet, context.endpoints),
                                        kSourceColumn);
}

// Same as the magnet factory, over the share tab's sources.
std::unique_ptr<SearchEngine> makeShare(const EngineContext& context) {
    return std::make_unique<ModeSearch>(boundSources(SourceTab::share, context.endpoints),
                                        kSourceColumn);
}

// The goods engine takes its source from the catalog itself, so the context is unused.
std::unique_ptr<SearchEngine> makeShopping(const EngineContext&) {
    return std::make_unique<ShoppingSearch>();
}

// Matches SearchTabInfo::startAddress and uses the host configured for Endpoint::shop.
std::string shoppingStartAddress(const Endpoints& hosts, std::string_view keyword,
                                 std::string_view sortSuffix) {
    return shoppingSearchAddress(hosts.host(Endpoint::shop), keyword, sortSuffix);
}

// A click on 销量 starts a search with "&sort=sale-desc", and a click on 价格 starts one with
// "&sort=price-asc"; the third field is the --sort word.
constexpr SortItem kShoppingSorts[] = {
    {kGoodsSales, "&sort=sale-desc", "sales", "正在按销量高低进行排序搜索。。。"},
    {kGoodsPrice, "&sort=price-asc", "price", "正在按价格高低进行排序搜索。。。"},
};

// Entry i has page i, which searchTab relies on. The share entry takes the first six of the file
// kinds, dropping the seeder and leecher kinds that only the magnet list has.
const std::array<SearchTabInfo, kSearchTabs> kTabs{{
    {
        .page = kNetdiskTab,
        .title = "网盘搜索区",
        .columns = kNetdiskColumns,
        .columnKinds = kNetdiskKinds,
        .fixedColumns = static_cast<int>(std::size(kNetdiskColumns)),
        .sourceColumn = -1,
        .countItems = kCounts20,
        .modeItems = {},
        .settingsSection = setting::kNetdisk,
        .linkColumn = 5,
        .siteList = true,
        .startAddress = nullptr,
        .sortItems = {},
        .pictureColumn = -1,
        .command = "netdisk",
        .commandHelp = "Searches the netdisk sites for KEYWORD (hits per site: --count).",
        .makeEngine = makeNetdisk,
    },
    {
        .page = kMagnetTab,
        .title = "★大片★资料★磁链搜索 ",
        .columns = kMagnetColumns,
        .columnKinds = kFileKinds,
        .fixedColumns = kFileColumns,
        .sourceColumn = kSourceColumn,
        .countItems = kCounts20,
        .modeItems = kMagnetModes,
        .settingsSection = setting::kMagnet,
        .linkColumn = 4,
        .siteList = false,
        .startAddress = nullptr,
        .sortItems = {},
        .pictureColumn = -1,
        .command = "magnet",
        .commandHelp = "Searches magnet links for KEYWORD on the site --mode names; BT樱桃 gives "
                       "20 a page, DHT 10.",
        .makeEngine = makeMagnet,
    },
    {
        .page = kShareTab,
        .title = "百度网盘搜索",
        .columns = kShareColumns,
        .columnKinds = std::span(kFileKinds).first(std::size(kShareColumns)),
        .fixedColumns = kFileColumns,
        .sourceColumn = kSourceColumn,
        .countItems = kShareCounts,
        .modeItems = kShareModes,
        .settingsSection = setting::kShare,
        .linkColumn = 4,
        .siteList = false,
        .startAddress = nullptr,
        .sortItems = {},
        .pictureColumn = -1,
        .command = "share",
        .commandHelp = "Searches netdisk shares for KEYWORD from the source --mode names, 10 a "
                       "page.",
        .makeEngine = makeShare,
    },
    {
        .page = kShoppingTab,
        .title = "淘宝/天猫商品搜索",
        .columns = kShoppingColumns,
        .columnKinds = kShoppingKinds,
        .fixedColumns = static_cast<int>(std::size(kShoppingColumns)),
        .sourceColumn = -1,
        .countItems = kShoppingCounts,
        .modeItems = {},
        .settingsSection = setting::kShopping,
        .linkColumn = 7,
        .siteList = false,
        .startAddress = shoppingStartAddress,
        .sortItems = kShoppingSorts,
        .pictureColumn = kGoodsPicture,
        .command = "shop",
        .commandHelp = "Searches goods for KEYWORD, 44 a page.",
        .makeEngine = makeShopping,
    },
}};

}  // namespace

// Spans the whole table, so a caller gets all four tabs in page order.
std::span<const SearchTabInfo> searchTabs() {
    return kTabs;
}

// at() throws std::out_of_range for a page outside 0 to 3; a negative page also throws, because it
// casts to a huge index.
const SearchTabInfo& searchTab(int page) {
    return kTabs.at(static_cast<std::size_t>(page));
}

}  // namespace orvanix
