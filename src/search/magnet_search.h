#pragma once

#include <string>

#include "search/magnet_sources.h"
#include "search/mode_search.h"

namespace orvanix {

// The search of the magnet tab over its two shipped sources, BT樱桃 (mode 0) and
// DHT (mode 1), at the given hosts.
class MagnetSearch : public ModeSearch {
public:
    MagnetSearch(std::string btHost, std::string dhtHost);
};

}  // namespace orvanix
