#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// Pages of memory straight from the kernel (mmap), readable, writable and
// executable, zero-filled.
namespace orvanix {

// `size` bytes at `wished` when that range is free, else anywhere below 4 GiB;
// empty when neither works (or `size` is 0).
std::span<std::byte> mapPages(std::uintptr_t wished, std::size_t size);

// Unmaps what mapPages returned.
void unmapPages(std::span<std::byte> pages);

}  // namespace orvanix
