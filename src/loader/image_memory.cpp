/*
 * Move operations hand host_ and bytes_ over and empty the source, so exactly one object returns a
 * range to its host.
 */
#include "loader/image_memory.h"

#include <utility>

namespace orvanix {

ImageMemory::ImageMemory(ImageMemory&& other) noexcept
    : host_(std::exchange(other.host_, nullptr)), bytes_(std::exchange(other.bytes_, {})) {}

ImageMemory& ImageMemory::operator=(ImageMemory&& other) noexcept {
    if (this != &other) {
        // The range already held is returned before the other's is taken.
        release();
        host_ = std::exchange(other.host_, nullptr);
        bytes_ = std::exchange(other.bytes_, {});
    }
    return *this;
}

void ImageMemory::release() {
    // release returns the range to its host; abandon only forgets it.
    if (host_ && !bytes_.empty()) host_->release(bytes_);
    abandon();
}

void ImageMemory::abandon() {
    host_ = nullptr;
    bytes_ = {};
}

}  // namespace orvanix
