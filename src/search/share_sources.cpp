/*
 * Builds the page addresses and record rules of the share tab's three sources, indexed by
 * ShareSource. sharePageAddress assembles a source's query address from its host, the URL-encoded
 * keyword and a page number counted from 1. shareRecordRule returns the matching rule, which cuts
 * records out of a reply and then cuts each record's name, size, time and link. Each cut can pass
 * through a small step that turns it into a cell, such as converting HTML to text or putting the
 * not-given text in place of an empty result.
 */
#include "search/share_sources.h"

#include <array>

#include "search/search_texts.h"
#include "web/html_to_text.h"
#include "web/pair_replacement.h"
#include "web/url_coding.h"

namespace orvanix {

namespace {

// 速度较慢,数据全,链接完整.
constexpr std::string_view kSlowSourceDescription =
    "\xCB\xD9\xB6\xC8\xBD\xCF\xC2\xFD,\xCA\xFD\xBE\xDD\xC8\xAB,"
    "\xC1\xB4\xBD\xD3\xCD\xEA\xD5\xFB.";

// The size marker serves both the web-search and the first-site rules.
constexpr std::string_view kSizeMarker = "\xB4\xF3\xD0\xA1:";                      // 大小:
constexpr std::string_view kSharerMarker = "\xB7\xD6\xCF\xED\xD5\xDF";             // 分享者
constexpr std::string_view kSharedAtMarker = "\xB7\xD6\xCF\xED\xCA\xB1\xBC\xE4:";  // 分享时间:
constexpr std::string_view kDownloadMarker = "\xCF\xC2\xD4\xD8";                   // 下载
constexpr std::string_view kDayMarker = "\xC8\xD5";                                // 日

// The fixed settings of the web-search endpoint's interface.
constexpr std::string_view kWebSearchPath =
    "/uds/GwebSearch?callback=google.search.WebSearch.RawCompletion&rsz=filtered_cse&hl=zh_CN"
    "&source=gsc&gss=.me&sig=";
// These three values are spliced into the web-search address by sharePageAddress.
constexpr std::string_view kSignature = "a1b2c3d4e5f6a7b8c9d0e1f2a3b4c5d6";
constexpr std::string_view kEngineId = "partner-pub-1234567890123456:9876543210";
constexpr std::string_view kQueryId = "7c6b5a4e3d2c1b0f9";
constexpr std::string_view kWebSearchTail =
    "&context=1&key=notsupplied&v=1.0&nocache=1418294851662";

// An empty cut becomes the not-given text; any other cut is kept as it is.
std::string orNotGiven(std::string cut) {
    return cut.empty() ? std::string(search_text::kNotGiven) : cut;
}
// Ignores the cut; the second site's size and time have no markers, so these cells always read as
// not given.
std::string notGiven(std::string) {
    return std::string(search_text::kNotGiven);
}
std::string textCell(std::string cut) {
    return htmlToText(cut);
}
// Converts the HTML first, so a cut that holds only tags also ends up as the not-given text.
std::string textOrNotGiven(std::string cut) {
    return orNotGiven(htmlToText(cut));
}
// The cut starts inside a tag; a "<" in front lets HTML-to-text delete the rest of it.
std::string openTagToText(std::string cut) {
    return htmlToText("<" + cut);
}
// Links are written with "&amp;" in the page.
std::string withoutAmp(std::string cut) {
    // The one pair maps "amp;" to nothing, which leaves the "&" of each "&amp;".
    constexpr ReplacementPair kAmp[] = {{"amp;", ""}};
    return pairReplacement(cut, 1, false, 0, false, kAmp);
}
// Appends one "&" to the end of the link.
std::string withAmpersand(std::string cut) {
    return cut + "&";
}

// Each rule gives the column it fills, the text just before and just after its cut, an optional
// step applied to the cut, and the decoded text the cut is taken from. Only the link is cut from
// the escape-decoded text.
constexpr FieldRule kWebSearchFields[] = {
    {kShareName, "\"titleNoFormatting\":\"", "\",\"content\"", nullptr, CutFrom::percentDecoded},
    {kShareSize, kSizeMarker, kSharerMarker, orNotGiven, CutFrom::percentDecoded},
    {kShareTime, kSharedAtMarker, kDownloadMarker, orNotGiven, CutFrom::percentDecoded},
    {kShareLink, "unescapedUrl\":\"", "\",\"url\"", nullptr, CutFrom::escapeDecoded},
};

constexpr FieldRule kSite1Fields[] = {
    {kShareName, "')\">", "<table cellpadding=", textCell, CutFrom::percentDecoded},
    {kShareSize, kSizeMarker, kSharerMarker, orNotGiven, CutFrom::percentDecoded},
    {kShareTime, "<span class=\"s\">", kDayMarker, textOrNotGiven, CutFrom::percentDecoded},
    {kShareLink, "href=\"", "\" onmousedown", withoutAmp, CutFrom::percentDecoded},
};

// Size and time have empty markers and take the not-given step.
constexpr FieldRule kSite2Fields[] = {
    {kShareName, "cse-search-result_content_item", "</div>", openTagToText,
     CutFrom::percentDecoded},
    {kShareSize, {}, {}, notGiven},
    {kShareTime, {}, {}, notGiven},
    {kShareLink, "top_a\" href=\"", "\" target=\"_blank\">", withAmpersand,
     CutFrom::percentDecoded},
};

// Kept in ShareSource order, because shareRecordRule indexes this array with the enum's value.
const std::array<RecordRule, kShareSources> kRecords{{
    {"\"GwebSearch", "clicktrackUrl", kWebSearchFields},
    {"<a class=\"l\"", "<span class=\"a\">", kSite1Fields},
    {"<div class=\"cse-search-result_content_item_top\">",
     "class=\"cse-search-result_content_item_ifame\">", kSite2Fields},
}};

}  // namespace

// Only the second site has a description; the other two get an empty view.
std::string_view shareDescription(ShareSource source) {
    return source == ShareSource::site2 ? kSlowSourceDescription : std::string_view();
}

// Pages of ten, rounded down: a count of 25 gives 2 pages, and zero or a negative count gives
// none.
int sharePageCount(int count) {
    return count > 0 ? count / 10 : 0;
}

std::string sharePageAddress(ShareSource source, const ShareHosts& hosts, std::string_view keyword,
                             int page) {
    const std::string code = urlEncoding(keyword, true);
    // Pages count from 1, so page 3 gives offset 30; the first site uses page - 1 itself instead
    // of an offset.
    const std::string offset = std::to_string((page - 1) * 10);
    std::string address = "http://";
    switch (source) {
        case ShareSource::webSearch:
            // The web-search host appears twice, once as the host and again as the gl value.
            address.append(hosts.webSearch).append(kWebSearchPath).append(kSignature);
            address.append("&start=").append(offset).append("&cx=").append(kEngineId);
            address.append("&q=").append(code).append("&safe=off&filter=0&gl=");
            address.append(hosts.webSearch).append("&qid=").append(kQueryId).append(kWebSearchTail);
            break;
        case ShareSource::site1:
            address.append(hosts.site1).append("/?wd=").append(code).append("&pn=");
            address.append(std::to_string(page - 1));
            break;
        case ShareSource::site2:
            address.append(hosts.site2).append("/s.php?q=").append(code).append("&wp=15&start=");
            address.append(offset);
            break;
    }
    return address;
}

// No range check is made; the source must be one of the three enum values.
const RecordRule& shareRecordRule(ShareSource source) {
    return kRecords[static_cast<std::size_t>(source)];
}

}  // namespace orvanix
