#include "search/magnet_sources.h"

#include "search/bound_source.h"

namespace orvanix {

int magnetPageCount(MagnetSource source, int count) {
    const SourcePointer definition = catalogSource(source == MagnetSource::bt ? "bt" : "dht");
    return definition ? definition->pageCount(count) : 0;
}

}  // namespace orvanix
