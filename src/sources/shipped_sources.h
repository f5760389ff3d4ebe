#pragma once

#include <span>
#include <string_view>

namespace orvanix {

// A definition file that ships with the program, compiled in.
struct ShippedFile {
    std::string_view name;  // "bt.yaml"
    std::string_view text;
};

// In file-name order.
std::span<const ShippedFile> shippedSourceFiles();

}  // namespace orvanix
