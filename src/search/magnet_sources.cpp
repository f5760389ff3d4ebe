/*
 * Asks the matching catalog definition how many result pages a magnet count needs.
 */
#include "search/magnet_sources.h"

#include "search/bound_source.h"

namespace orvanix {

int magnetPageCount(MagnetSource source, int count) {
    return catalogSource(source == MagnetSource::bt ? "bt" : "dht")->pageCount(count);
}

}  // namespace orvanix
