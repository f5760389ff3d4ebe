#pragma once

namespace orvanix {

// The columns of the magnet result list.
enum MagnetColumn : int {
    kMagnetNumber = 0,
    kMagnetName = 1,
    kMagnetSize = 2,
    kMagnetDate = 3,
    kMagnetLink = 4,
};

// The two shipped magnet search sites, by their index in the mode combo `组合框_模式`.
enum class MagnetSource : int { bt = 0, dht = 1 };

// The number of result pages a shipped source fetches for a count: the whole part
// of the count divided by its records per page (20 for BT樱桃, 10 for DHT).
int magnetPageCount(MagnetSource source, int count);

}  // namespace orvanix
