// A definition's request: its method, headers and body, and the settings the
// source needs before it can ask.
#include <algorithm>

#include "sources/definition_reader.h"

namespace orvanix {

namespace {

// The only keys a `request:` map may have; knownKeys refuses any other, so a new key must be
// listed here and handled below.
constexpr std::string_view kRequestKeys[] = {"method", "headers", "body"};

}  // namespace

// Gathers the settings the source needs from its host setting, address and start address, so those
// are filled before this runs; header and body templates add theirs below. A file without
// `request:` keeps a GET with no extra headers. Returns false once fail() has reported the problem
// at its mark.
bool DefinitionReader::readRequest(const YAML::Node& root, SourceDefinition& source) {
    if (!source.hostSetting.empty()) source.settings.push_back(source.hostSetting);
    addSettingNames(source.address, source.settings);
    addSettingNames(source.startAddress, source.settings);
    const YAML::Node request = root["request"];
    if (!request) return true;
    if (!isMap(request, "\"request\"") || !knownKeys(request, kRequestKeys)) return false;
    const std::optional<std::string> method = text(request, "method", false);
    if (!method) return false;
    // The test is exact: "get" and an empty method leave a GET, and "POST" is refused.
    if (*method == "post") {
        source.request.post = true;
    } else if (!method->empty() && *method != "get") {
        fail(request["method"].Mark(), "unknown method " + quoted(*method) + "; use get or post");
        return false;
    }
    if (const YAML::Node headers = request["headers"]) {
        if (!isMap(headers, "\"headers\"")) return false;
        for (const auto& entry : headers) {
            // A key that is not a scalar becomes an empty name, which the token test refuses.
            // Example: "X-Token" passes; "X Token" or "X:Token" fails, which keeps each "name:
            // value" line intact.
            const std::string name = entry.first.IsScalar() ? entry.first.Scalar() : std::string();
            const bool token = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
                return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_';
            });
            if (!token) {
                fail(entry.first.Mark(), "a header name is letters, digits, \"-\" and \"_\"");
                return false;
            }
            // A value is a template, so it may carry {keyword} or {setting:NAME}, and the settings
            // it names join the source's list.
            std::optional<PageTemplate> value = pageTemplate(entry.second);
            if (!value) return false;
            addSettingNames(*value, source.settings);
            source.request.headers.emplace_back(name, std::move(*value));
        }
    }
    if (const YAML::Node body = request["body"]) {
        // The method is read first, so a body under get is refused rather than ignored.
        if (!source.request.post) {
            fail(body.Mark(), "a \"body\" is sent with \"method: post\" only");
            return false;
        }
        std::optional<PageTemplate> parsed = pageTemplate(body);
        if (!parsed) return false;
        addSettingNames(*parsed, source.settings);
        source.request.body = std::move(*parsed);
    }
    return true;
}

}  // namespace orvanix
