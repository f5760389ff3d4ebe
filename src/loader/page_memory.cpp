/*
 * Reserves readable, writable and executable anonymous pages with mmap, first at the wished
 * address and then anywhere. Every mapping is checked to lie wholly below 4 GiB and is unmapped
 * otherwise.
 */
#include "loader/page_memory.h"

#include <sys/mman.h>

namespace orvanix {

namespace {

constexpr int kProtection = PROT_READ | PROT_WRITE | PROT_EXEC;
// Anonymous private pages come zero-filled.
constexpr int kPrivate = MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE;

bool below4GiB(const void* start, std::size_t size) {
    const std::uint64_t first = reinterpret_cast<std::uintptr_t>(start);
    constexpr std::uint64_t limit = std::uint64_t{1} << 32;
    // Written as size <= limit - first so the sum cannot overflow. For example, 0xFFFFF000 with
    // 0x1000 bytes passes, but 0x2000 bytes does not.
    return first < limit && size <= limit - first;
}

std::span<std::byte> accept(void* start, std::size_t size) {
    if (start == MAP_FAILED) return {};
    // A mapping that landed too high is given back at once.
    if (!below4GiB(start, size)) {
        munmap(start, size);
        return {};
    }
    return {static_cast<std::byte*>(start), size};
}

std::span<std::byte> mapAt(std::uintptr_t wished, std::size_t size) {
    // Address 0 counts as no wish.
    if (wished == 0) return {};
    auto* address = reinterpret_cast<void*>(wished);
    // MAP_FIXED_NOREPLACE fails rather than replacing a mapping already at that address.
    void* start = mmap(address, size, kProtection, kPrivate | MAP_FIXED_NOREPLACE, -1, 0);
    // Kernels before 4.17 take MAP_FIXED_NOREPLACE as a mere hint.
    if (start != MAP_FAILED && start != address) {
        munmap(start, size);
        return {};
    }
    return accept(start, size);
}

std::span<std::byte> mapAnywhere(std::size_t size) {
    int flags = kPrivate;
#if defined(MAP_32BIT)
    // The flag is added only in 64-bit builds; accept() still checks the result.
    if constexpr (sizeof(std::uintptr_t) > 4) flags |= MAP_32BIT;
#endif
    return accept(mmap(nullptr, size, kProtection, flags, -1, 0), size);
}

}  // namespace

std::span<std::byte> mapPages(std::uintptr_t wished, std::size_t size) {
    if (size == 0) return {};
    // The wished address is tried first, and mapAnywhere runs only when that fails.
    if (auto pages = mapAt(wished, size); !pages.empty()) return pages;
    return mapAnywhere(size);
}

void unmapPages(std::span<std::byte> pages) {
    if (!pages.empty()) munmap(pages.data(), pages.size());
}

}  // namespace orvanix
