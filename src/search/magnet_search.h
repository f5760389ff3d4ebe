#pragma once

#include <string>

#include "search/magnet_sources.h"
#include "search/mode_search.h"

namespace orvanix {

// The search of the magnet tab: BT樱桃 (mode 0), then DHT (mode 1), as the mode
// names them when their turn comes.
class MagnetSearch : public ModeSearch {
public:
    MagnetSearch(std::string btHost, std::string dhtHost);

protected:
    int sourceCount() const override { return 2; }
    int pageCount(int source, int count) const override;
    std::string_view description(int source) const override;
    std::string pageAddress(int source, std::string_view keyword, int page) const override;
    const RecordRule& recordsOf(int source) const override;

private:
    std::string btHost_;
    std::string dhtHost_;
};

}  // namespace orvanix
