/*
 * Binds the catalog's "bt" and "dht" definitions to the given hosts as one two-mode search.
 */
#include "search/magnet_search.h"

namespace orvanix {

MagnetSearch::MagnetSearch(std::string btHost, std::string dhtHost)
    : ModeSearch({bindSource(catalogSource("bt"), std::move(btHost)),
                  bindSource(catalogSource("dht"), std::move(dhtHost))}) {}

}  // namespace orvanix
