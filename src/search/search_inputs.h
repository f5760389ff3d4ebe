#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace orvanix {

// The combo boxes of a search tab.
enum class Combo { Count, Mode };

// A combo's selected item: its text and index; empty and -1 when nothing is
// selected. Text and index always belong to the same item.
struct ComboChoice {
    std::string text = {};
    int index = -1;

    bool operator==(const ComboChoice&) const = default;
};

// Everything a search reads of its tab, as one value; texts are the program's
// (UTF-8). Each field has its default, so a value names only what it sets.
struct SearchInputs {
    std::string keyword = {};
    ComboChoice count = {};
    ComboChoice mode = {};
    std::vector<std::string> tickedSites = {};  // the check list's ticked names, in list order
    std::string startAddress = {};              // the goods tab's address before its page offset

    bool operator==(const SearchInputs&) const = default;
};

// A tab's inputs as its controls show them now, shared between the tab and its
// workers. The controls write each value as it changes (on the GUI thread); a
// worker reads a value whenever its search needs it, and never waits for the GUI
// thread to do so: the lock is held only while a value is copied.
class TabInputs {
public:
    TabInputs() = default;
    explicit TabInputs(SearchInputs values) : values_(std::move(values)) {}
    TabInputs(const TabInputs&) = delete;
    TabInputs& operator=(const TabInputs&) = delete;

    void setKeyword(std::string keyword);
    void setCount(ComboChoice count);
    void setMode(ComboChoice mode);
    void setTickedSites(std::vector<std::string> names);
    void setStartAddress(std::string address);

    std::string keyword() const;
    ComboChoice count() const;
    ComboChoice mode() const;
    std::vector<std::string> tickedSites() const;
    std::string startAddress() const;

    // Every value at one moment.
    SearchInputs snapshot() const;

private:
    mutable std::mutex mutex_;
    SearchInputs values_;
};

}  // namespace orvanix
