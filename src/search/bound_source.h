#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "search/search_frame.h"
#include "sources/source_catalog.h"

namespace orvanix {

class Endpoints;
class SettingValues;

// A source with the hosts it is asked at, best first.
struct BoundSource {
    SourcePointer definition;
    std::vector<std::string> hosts;
    // The values of endpoints.ini's [settings] its address and request read.
    std::shared_ptr<const SettingValues> settings = {};
    // The settings it needs that are not written: it asks nothing until they are.
    std::vector<std::string> missingSettings = {};

    // "需要在 endpoints.ini 中设置 NAME" (UTF-8), or empty when nothing is missing.
    std::string missingText() const;
};

// The endpoint key's value (when the source names one), then its mirrors.
BoundSource bindSource(SourcePointer definition, const Endpoints& endpoints);
// `host` in the place of the endpoint key's value, then the mirrors.
BoundSource bindSource(SourcePointer definition, std::string host);

// The sources of a tab from the process-wide catalog, bound to `endpoints`.
std::vector<BoundSource> boundSources(SourceTab tab, const Endpoints& endpoints);

// A shipped (or replacing) source of the process-wide catalog by id; a source
// without pages when there is none, so a search runs and finds nothing.
SourcePointer catalogSource(std::string_view id);

// One page: its address at the first host, the same at the others as mirrors.
// `values.host` is filled in per host.
PageRequest sourcePage(const BoundSource& source, TemplateValues values, std::string label = {});

}  // namespace orvanix
