/*
 * Holds a tab's search inputs behind one mutex, so the GUI thread can write single fields while
 * workers read them. Each setter takes its argument by value and swaps it into the stored field
 * under the lock. Each getter copies its field under the lock and returns that copy, so no caller
 * keeps a reference into the shared value.
 */
#include "search/search_inputs.h"

#include <utility>

namespace orvanix {

namespace {

template <typename Value>
void replace(std::mutex& mutex, Value& field, Value value) {
    // The old value is freed after the lock is let go.
    {
        const std::lock_guard lock(mutex);
        // After the swap, the parameter holds the old contents, and they are destroyed when the
        // function returns.
        std::swap(field, value);
    }
}

// The returned copy is made while the lock_guard still lives, so a setter cannot change the field
// halfway through a copy.
template <typename Value>
Value copy(std::mutex& mutex, const Value& field) {
    const std::lock_guard lock(mutex);
    return field;
}

}  // namespace

void TabInputs::setKeyword(std::string keyword) {
    replace(mutex_, values_.keyword, std::move(keyword));
}

void TabInputs::setCount(ComboChoice count) {
    replace(mutex_, values_.count, std::move(count));
}

void TabInputs::setMode(ComboChoice mode) {
    replace(mutex_, values_.mode, std::move(mode));
}

void TabInputs::setTickedSites(std::vector<std::string> names) {
    replace(mutex_, values_.tickedSites, std::move(names));
}

void TabInputs::setStartAddress(std::string address) {
    replace(mutex_, values_.startAddress, std::move(address));
}

std::string TabInputs::keyword() const {
    return copy(mutex_, values_.keyword);
}

ComboChoice TabInputs::count() const {
    return copy(mutex_, values_.count);
}

ComboChoice TabInputs::mode() const {
    return copy(mutex_, values_.mode);
}

std::vector<std::string> TabInputs::tickedSites() const {
    return copy(mutex_, values_.tickedSites);
}

std::string TabInputs::startAddress() const {
    return copy(mutex_, values_.startAddress);
}

// Copies the whole struct under one lock, so its fields agree with each other; separate getter
// calls could interleave with setters.
SearchInputs TabInputs::snapshot() const {
    return copy(mutex_, values_);
}

}  // namespace orvanix
