/*
 * Turns an address or body template into parts, each holding the literal text before it and at
 * most one placeholder, and expands those parts into the text sent out. parsePageTemplate has to
 * run first; its PageTemplate is then read by expandTemplate, usesPlaceholder and addSettingNames,
 * none of which changes it. A placeholder is written "{name}" for a name in the table below, or
 * "{setting:NAME}" for a value read from settings when expanding. A host that carries its scheme
 * may, when expanded, replace text written before it.
 */
#include "sources/page_template.h"

#include <algorithm>
#include <array>
#include <utility>

#include "web/endpoints.h"
#include "web/setting_values.h"

namespace orvanix {

namespace {

// Where the "SCHEME://" that `address` ends with starts; npos when it ends with none.
std::size_t schemeBefore(std::string_view address) {
    if (!address.ends_with("://")) return std::string_view::npos;
    std::size_t start = address.size() - 3;
    while (start > 0) {
        const char c = address[start - 1];
        const bool schemeByte = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        if (!schemeByte) break;
        --start;
    }
    return start == address.size() - 3 ? std::string_view::npos : start;
}

// A host value that carries its scheme ("http://127.0.0.1:8080") stands for the
// scheme and host together: after the template's own "https://" it replaces both,
// at the template's very start (a base address from a setting) it goes in whole,
// and elsewhere (a host in a query) it gives its host alone.
void appendHost(std::string& address, std::string_view host, bool atStart) {
    // A zero length means the host has no scheme, and the host is written as it is.
    const std::size_t scheme = endpointSchemeLength(host);
    if (scheme == 0 || atStart) {
        address += host;
        return;
    }
    if (const std::size_t start = schemeBefore(address); start != std::string_view::npos) {
        address.resize(start);
        address += host;
        return;
    }
    // For "?u={host}", no scheme ends the address, so only what follows the host's scheme length
    // is written.
    address += host.substr(scheme);
}

// placeholderNames lists the names in this order. "setting" is absent because it is recognised by
// its "setting:" prefix in parsePageTemplate.
constexpr std::array<std::pair<std::string_view, Placeholder>, 9> kNames{{
    {"host", Placeholder::host},
    {"keyword", Placeholder::keyword},
    {"page", Placeholder::page},
    {"offset", Placeholder::offset},
    {"count", Placeholder::count},
    {"site_address", Placeholder::siteAddress},
    {"site_name", Placeholder::siteName},
    {"sort", Placeholder::sort},
    {"start", Placeholder::start},
}};

}  // namespace

std::optional<Placeholder> placeholderNamed(std::string_view name) {
    for (const auto& [text, placeholder] : kNames) {
        if (text == name) return placeholder;
    }
    return std::nullopt;
}

std::vector<std::string_view> placeholderNames() {
    std::vector<std::string_view> names;
    for (const auto& entry : kNames) names.push_back(entry.first);
    return names;
}

// Doubled braces are checked before anything else, so "a{{b}}" gives the literal "a{b}", and
// "{{keyword}}" is literal text rather than a placeholder. A name runs to the first "}" after its
// "{", so "{a{b}" asks for the name "a{b" and fails as unknown. Each failure sets errorAt to the
// offending brace's index.
std::optional<PageTemplate> parsePageTemplate(std::string_view text, std::string& error,
                                              std::size_t& errorAt) {
    PageTemplate parts;
    std::string literal;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "{{" and "}}" stand for the braces themselves (a JSON body).
        if ((text[i] == '{' || text[i] == '}') && i + 1 < text.size() && text[i + 1] == text[i]) {
            literal.push_back(text[i++]);
            continue;
        }
        if (text[i] == '}') {
            error = "a \"}\" without its \"{\"";
            errorAt = i;
            return std::nullopt;
        }
        if (text[i] != '{') {
            literal.push_back(text[i]);
            continue;
        }
        const std::size_t close = text.find('}', i + 1);
        if (close == std::string_view::npos) {
            error = "a \"{\" without its \"}\"";
            errorAt = i;
            return std::nullopt;
        }
        const std::string_view name = text.substr(i + 1, close - i - 1);
        if (name.starts_with("setting:")) {
            // Eight is the length of "setting:". The name must be non-empty and free of spaces,
            // tabs and "{".
            const std::string_view setting = name.substr(8);
            if (setting.empty() || setting.find_first_of(" \t{") != std::string_view::npos) {
                error = "a setting needs a name, as in \"{setting:api_key}\"";
                errorAt = i;
                return std::nullopt;
            }
            parts.push_back({std::move(literal), Placeholder::setting, std::string(setting)});
            literal.clear();
            i = close;
            continue;
        }
        const std::optional<Placeholder> placeholder = placeholderNamed(name);
        if (!placeholder) {
            error = "unknown placeholder \"{" + std::string(name) + "}\"";
            errorAt = i;
            return std::nullopt;
        }
        parts.push_back({std::move(literal), placeholder});
        literal.clear();
        i = close;
    }
    // A trailing literal becomes a final part without a placeholder. An empty template still
    // yields one empty part, so the result is never empty.
    if (!literal.empty() || parts.empty()) parts.push_back({std::move(literal), std::nullopt});
    return parts;
}

std::string expandTemplate(const PageTemplate& parts, const TemplateValues& values) {
    std::string address;
    address.reserve(128);
    for (const TemplatePart& part : parts) {
        address += part.literal;
        if (!part.placeholder) continue;
        switch (*part.placeholder) {
            case Placeholder::host:
                // The host counts as "at the start" whenever nothing has been written yet,
                // including when earlier parts expanded to nothing.
                appendHost(address, values.host, address.empty());
                break;
            case Placeholder::keyword:
                address += values.keyword;
                break;
            case Placeholder::page:
                address += std::to_string(values.page);
                break;
            case Placeholder::offset:
                address += std::to_string(values.offset);
                break;
            case Placeholder::count:
                address += values.count;
                break;
            case Placeholder::siteAddress:
                address += values.siteAddress;
                break;
            case Placeholder::siteName:
                address += values.siteName;
                break;
            case Placeholder::sort:
                address += values.sort;
                break;
            case Placeholder::start:
                address += values.start;
                break;
            case Placeholder::setting:
                // When no settings are given, or a setting has no value, its placeholder expands
                // to nothing.
                if (values.settings == nullptr) break;
                if (const auto value = values.settings->value(part.setting)) {
                    // Whatever goes out through a setting is kept out of every output.
                    rememberSecret(*value);
                    address += *value;
                }
                break;
        }
    }
    return address;
}

// A part without a placeholder compares unequal to every placeholder.
bool usesPlaceholder(const PageTemplate& parts, Placeholder placeholder) {
    for (const TemplatePart& part : parts) {
        if (part.placeholder == placeholder) return true;
    }
    return false;
}

// Appends to `names` in first-seen order and skips any name already present, whether it came from
// this template or from an earlier call.
void addSettingNames(const PageTemplate& parts, std::vector<std::string>& names) {
    for (const TemplatePart& part : parts) {
        if (part.placeholder != Placeholder::setting) continue;
        if (std::find(names.begin(), names.end(), part.setting) == names.end())
            names.push_back(part.setting);
    }
}

}  // namespace orvanix
