#include "search/bound_source.h"

#include <algorithm>

#include "web/endpoints.h"

namespace orvanix {

BoundSource bindSource(SourcePointer definition, const Endpoints& endpoints) {
    std::string host;
    if (definition) {
        if (const auto key = endpointFromKey(definition->endpointKey)) host = endpoints.host(*key);
    }
    return bindSource(std::move(definition), std::move(host));
}

BoundSource bindSource(SourcePointer definition, std::string host) {
    BoundSource bound{std::move(definition), {}};
    if (!bound.definition) return bound;
    if (!host.empty()) bound.hosts.push_back(std::move(host));
    for (const std::string& mirror : bound.definition->mirrors) {
        if (std::find(bound.hosts.begin(), bound.hosts.end(), mirror) == bound.hosts.end())
            bound.hosts.push_back(mirror);
    }
    return bound;
}

std::vector<BoundSource> boundSources(SourceTab tab, const Endpoints& endpoints) {
    std::vector<BoundSource> bound;
    for (SourcePointer& source : sourceCatalog()->ofTab(tab)) {
        bound.push_back(bindSource(std::move(source), endpoints));
    }
    return bound;
}

SourcePointer catalogSource(std::string_view id) {
    if (SourcePointer source = sourceCatalog()->find(id)) return source;
    auto empty = std::make_shared<SourceDefinition>();
    empty->finish();
    return empty;
}

PageRequest sourcePage(const BoundSource& source, TemplateValues values, std::string label) {
    PageRequest request{{}, std::move(label)};
    const std::vector<std::string>& hosts = source.hosts;
    for (std::size_t i = 0; i < hosts.size(); ++i) {
        values.host = hosts[i];
        std::string address = expandTemplate(source.definition->address, values);
        if (i == 0) {
            request.address = std::move(address);
        } else {
            request.mirrors.push_back(std::move(address));
        }
    }
    if (hosts.empty()) request.address = expandTemplate(source.definition->address, values);
    return request;
}

}  // namespace orvanix
