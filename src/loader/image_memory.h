#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "loader/module_host.h"

namespace orvanix {

// Memory reserved through a ModuleHost, given back when the owner goes out of
// scope unless it was abandoned. Move-only.
class ImageMemory {
public:
    ImageMemory() = default;
    ImageMemory(ModuleHost& host, std::span<std::byte> bytes) : host_(&host), bytes_(bytes) {}
    ImageMemory(ImageMemory&& other) noexcept;
    ImageMemory& operator=(ImageMemory&& other) noexcept;
    ImageMemory(const ImageMemory&) = delete;
    ImageMemory& operator=(const ImageMemory&) = delete;
    ~ImageMemory() { release(); }

    explicit operator bool() const { return !bytes_.empty(); }
    std::span<std::byte> bytes() const { return bytes_; }
    std::uintptr_t address() const { return reinterpret_cast<std::uintptr_t>(bytes_.data()); }

    // Gives the memory back to the host now.
    void release();
    // Leaves the memory reserved for the rest of the process.
    void abandon();

private:
    ModuleHost* host_ = nullptr;
    std::span<std::byte> bytes_;
};

}  // namespace orvanix
