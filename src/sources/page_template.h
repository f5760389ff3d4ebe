#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvanix {

class SettingValues;

// The named holes of a page address template ("{host}", "{keyword}"...).
enum class Placeholder {
    host,         // the host (or host:port) asked
    keyword,      // the keyword, percent-encoded as the source wants it
    page,         // the page number, counted from the source's first page number
    offset,       // the page's index from 0 times the records per page
    count,        // the count combo's text
    siteAddress,  // the ticked site's address, as stored
    siteName,     // the ticked site's name, percent-encoded
    sort,         // the sort suffix of the header clicked ("" for none)
    start,        // the address the start steps made (the goods tab)
    setting,      // "{setting:NAME}": a value of endpoints.ini's [settings], never shown
};

struct TemplatePart {
    std::string literal;  // the text before the placeholder
    std::optional<Placeholder> placeholder;
    std::string setting = {};  // the setting's name, for Placeholder::setting
};

// A parsed template: literal text and placeholders in turn.
using PageTemplate = std::vector<TemplatePart>;

// The placeholder a name stands for, and the names for the messages.
std::optional<Placeholder> placeholderNamed(std::string_view name);
std::vector<std::string_view> placeholderNames();

// Parses `text`; on an unknown name, an unclosed brace or an empty name gives
// nothing and says why in `error`, with `errorAt` the byte offset of the brace.
std::optional<PageTemplate> parsePageTemplate(std::string_view text, std::string& error,
                                              std::size_t& errorAt);

// The values the placeholders take for one page.
struct TemplateValues {
    std::string_view host;
    std::string_view keyword;  // already encoded
    int page = 0;
    int offset = 0;
    std::string_view count;
    std::string_view siteAddress;
    std::string_view siteName;  // already encoded
    std::string_view sort;
    std::string_view start;
    const SettingValues* settings = nullptr;  // for {setting:NAME}; none: empty
};

std::string expandTemplate(const PageTemplate& parts, const TemplateValues& values);

// Whether a template uses a placeholder.
bool usesPlaceholder(const PageTemplate& parts, Placeholder placeholder);
// The names of the settings a template uses, added to `names` unless there.
void addSettingNames(const PageTemplate& parts, std::vector<std::string>& names);

}  // namespace orvanix
