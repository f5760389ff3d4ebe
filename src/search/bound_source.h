#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "search/search_frame.h"
#include "sources/source_catalog.h"

namespace orvanix {

class Endpoints;

// A source with the hosts it is asked at, best first.
struct BoundSource {
    SourcePointer definition;
    std::vector<std::string> hosts;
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
