/*
 * Binds a source definition to the hosts it is asked at and the setting values its templates read,
 * then turns a bound source into a page request. The bindSource overload taking Endpoints resolves
 * the endpoint key's host and hands it to the overload taking a host string. That overload
 * snapshots the settings, lists the settings that are unwritten or unusable, and falls back to the
 * host setting when no host was given. It then appends the mirrors, skipping duplicates.
 * sourcePage expands the address once per host: the first becomes the address, the rest become
 * mirrors.
 */
#include "search/bound_source.h"

#include <algorithm>

#include "web/endpoints.h"
#include "web/setting_values.h"

namespace orvanix {

BoundSource bindSource(SourcePointer definition, const Endpoints& endpoints) {
    std::string host;
    if (definition) {
        // When the key names no known endpoint, host stays empty, so the other overload may fall
        // back to the source's host setting.
        if (const auto key = endpointFromKey(definition->endpointKey)) host = endpoints.host(*key);
    }
    // A null definition is passed on; the other overload returns it with no hosts and no settings.
    return bindSource(std::move(definition), std::move(host));
}

namespace {

// A host setting is "host[:port]" or an http or https base address.
bool usableHostSetting(std::string_view value) {
    if (isValidEndpointValue(value)) return true;
    const bool web = value.starts_with("http://") || value.starts_with("https://");
    return web && value.find_first_of(" \t\"<>") == std::string_view::npos;
}

}  // namespace

std::string BoundSource::missingText() const {
    std::string names;
    // The names are joined with ", ", so {"A", "B"} gives "A, B"; with none missing the text is
    // empty.
    for (const std::string& name : missingSettings) names += (names.empty() ? "" : ", ") + name;
    return names.empty() ? std::string() : missingSettingText(names);
}

BoundSource bindSource(SourcePointer definition, std::string host) {
    BoundSource bound{std::move(definition), {}};
    if (!bound.definition) return bound;
    // One snapshot of the setting values is kept with the bound source, so sourcePage later reads
    // the same values the checks below saw.
    bound.settings = settingValues();
    for (const std::string& name : bound.definition->settings) {
        const std::optional<std::string> value = bound.settings->value(name);
        const bool usable =
            value && (name != bound.definition->hostSetting || usableHostSetting(*value));
        if (!usable) bound.missingSettings.push_back(name);
    }
    if (!bound.definition->hostSetting.empty() && host.empty()) {
        std::string value = bound.settings->value(bound.definition->hostSetting).value_or("");
        while (value.ends_with('/')) value.pop_back();
        if (usableHostSetting(value)) host = std::move(value);
    }
    // The endpoint or setting host goes first, then each mirror once; a mirror equal to an earlier
    // host is skipped.
    if (!host.empty()) bound.hosts.push_back(std::move(host));
    for (const std::string& mirror : bound.definition->mirrors) {
        if (std::find(bound.hosts.begin(), bound.hosts.end(), mirror) == bound.hosts.end())
            bound.hosts.push_back(mirror);
    }
    return bound;
}

std::vector<BoundSource> boundSources(SourceTab tab, const Endpoints& endpoints) {
    std::vector<BoundSource> bound;
    // Each source of the tab is bound in the order the catalog gives.
    for (SourcePointer& source : sourceCatalog()->ofTab(tab)) {
        bound.push_back(bindSource(std::move(source), endpoints));
    }
    return bound;
}

SourcePointer catalogSource(std::string_view id) {
    if (SourcePointer source = sourceCatalog()->find(id)) return source;
    // An unknown id gets a default definition after finish(), so callers never receive a null
    // pointer.
    auto empty = std::make_shared<SourceDefinition>();
    empty->finish();
    return empty;
}

PageRequest sourcePage(const BoundSource& source, TemplateValues values, std::string label) {
    PageRequest request{{}, std::move(label)};
    // Only a raw pointer is lent to values; it stays valid while source keeps its shared settings.
    values.settings = source.settings.get();
    if (!source.definition->request.empty()) {
        // The request extras are expanded once, against the first host or an empty host when there
        // is none.
        values.host = source.hosts.empty() ? std::string_view() : source.hosts.front();
        request.extras = source.definition->request.expanded(values);
    }
    const std::vector<std::string>& hosts = source.hosts;
    for (std::size_t i = 0; i < hosts.size(); ++i) {
        values.host = hosts[i];
        std::string address = expandTemplate(source.definition->address, values);
        // With hosts {"a", "b"}, the address is expanded at "a" and the one at "b" becomes the
        // only mirror.
        if (i == 0) {
            request.address = std::move(address);
        } else {
            request.mirrors.push_back(std::move(address));
        }
    }
    // With no hosts, the address is expanded once, with whatever host values holds at this point.
    if (hosts.empty()) request.address = expandTemplate(source.definition->address, values);
    return request;
}

}  // namespace orvanix
