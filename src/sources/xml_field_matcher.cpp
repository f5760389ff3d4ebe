/*
 * Follows up to 64 bound paths below one context element as parse events stream past, each path
 * being one bit of a 64-bit mask. bind builds per-depth indexes of which paths name which element.
 * begin resets the state for each context element and settles paths that are attributes of the
 * context itself. start narrows, depth by depth, the paths still matched, and either opens a
 * path's element or reads its attribute. text collects text while any path is open, and end hands
 * that text to paths whose element closes. Once a path has a value passing its valueStart test,
 * later matches skip it through done_.
 */
#include "sources/xml_field_matcher.h"

#include <algorithm>

namespace orvanix {

namespace {

// The path number must be below 64, since the shift would otherwise be undefined.
std::uint64_t bit(std::size_t path) {
    return std::uint64_t{1} << path;
}

// Each path set in `paths`, lowest first.
template <typename Visit>
void eachPath(std::uint64_t paths, Visit visit) {
    // __builtin_ctzll finds the lowest set bit, and paths &= paths - 1 clears it. So 0b1010 visits
    // 1, then 3.
    while (paths != 0) {
        const int path = __builtin_ctzll(paths);
        paths &= paths - 1;
        visit(static_cast<std::size_t>(path));
    }
}

// The attribute tests of one start tag: many paths test the same attribute (the
// name of each torznab:attr), which is read once for all of them.
class TagTests {
public:
    // Caches the one attribute looked up last. Consecutive steps testing the same name then reuse
    // its value. value_ may point into scratch_, which is why the matcher passes testScratch_
    // rather than the scratch_ that found() callers use.
    TagTests(const XmlStartTag& tag, std::string& scratch) : tag_(tag), scratch_(scratch) {}
    bool pass(const XmlBoundStep& step) {
        if (step.testName == nullptr) return true;
        // Names are interned in one dictionary, so comparing pointers compares names.
        if (step.testName != name_) {
            name_ = step.testName;
            has_ = attributeValue(tag_, name_, scratch_, value_);
        }
        return has_ && value_ == step.testValue;
    }

private:
    const XmlStartTag& tag_;
    std::string& scratch_;
    const xmlChar* name_ = nullptr;
    bool has_ = false;
    std::string_view value_;
};

}  // namespace

// A path marked unbound never enters live_. It is never matched and keeps "".
void XmlFieldMatcher::bind(std::vector<XmlBoundPath> paths) {
    paths_ = std::move(paths);
    bound_ = true;
    deepest_ = 0;
    live_ = 0;
    for (std::size_t i = 0; i < paths_.size(); ++i) {
        deepest_ = std::max(deepest_, paths_[i].steps.size());
        if (!paths_[i].unbound) live_ |= bit(i);
    }
    // Index 0 of named_ and anyName_ is the context's children.
    named_.assign(deepest_, {});
    anyName_.assign(deepest_, 0);
    for (std::size_t i = 0; i < paths_.size(); ++i) {
        for (std::size_t level = 0; level < paths_[i].steps.size(); ++level) {
            const xmlChar* name = paths_[i].steps[level].name;
            if (name == nullptr) {
                anyName_[level] |= bit(i);
                continue;
            }
            std::vector<NamedPaths>& named = named_[level];
            const auto known = std::find_if(named.begin(), named.end(),
                                            [&](const NamedPaths& n) { return n.name == name; });
            if (known == named.end()) {
                named.push_back({name, bit(i)});
            } else {
                known->paths |= bit(i);
            }
        }
    }
    // along_ has one extra entry: along_[0] is the context itself, and along_[d] holds the paths
    // matched down to depth d.
    along_.assign(deepest_ + 1, 0);
    openedAt_.assign(paths_.size(), 0);
    values_.assign(paths_.size(), std::string());
}

// A value failing valueStart is dropped and the path stays open to search. So for
// "link[starts-with(., 'magnet:')]" an earlier http link is skipped for a later magnet one.
void XmlFieldMatcher::found(std::size_t path, std::string_view value) {
    const std::optional<std::string>& start = paths_[path].valueStart;
    if (start && !value.starts_with(*start)) return;
    values_[path].assign(value);
    done_ |= bit(path);
}

// Paths without steps are attributes of the context element, such as "@id", and are settled here.
void XmlFieldMatcher::begin(const XmlStartTag& context) {
    done_ = 0;
    open_ = 0;
    text_.clear();
    for (std::string& value : values_) value.clear();
    along_[0] = live_;
    eachPath(live_, [&](std::size_t path) {
        const XmlBoundPath& bound = paths_[path];
        if (!bound.steps.empty()) return;
        std::string_view value;
        if (attributeValue(context, bound.attribute, scratch_, value)) found(path, value);
    });
}

// level counts from 1, while named_ counts from 0.
std::uint64_t XmlFieldMatcher::namedAt(std::size_t level, const xmlChar* name) const {
    for (const NamedPaths& named : named_[level - 1]) {
        if (named.name == name) return named.paths;
    }
    return 0;
}

// The candidates are the paths matched down to the parent, not yet done, whose step here names
// this element or any element. They are then checked in full, including namespace and attribute
// test. Each start at a depth overwrites along_ there, so a sibling replaces the last.
void XmlFieldMatcher::start(int depth, const XmlStartTag& tag) {
    const auto level = static_cast<std::size_t>(depth);
    if (level > deepest_) return;
    const std::uint64_t candidates =
        along_[level - 1] & ~done_ & (anyName_[level - 1] | namedAt(level, tag.name));
    std::uint64_t along = 0;
    TagTests tests(tag, testScratch_);
    eachPath(candidates, [&](std::size_t path) {
        const XmlBoundPath& bound = paths_[path];
        const XmlBoundStep& step = bound.steps[level - 1];
        if (!nameMatches(step, tag) || !tests.pass(step)) return;
        if (bound.steps.size() > level) {
            along |= bit(path);
        } else if (bound.attribute == nullptr) {
            open_ |= bit(path);
            // All open paths share text_. Each path records where its own text begins in that
            // buffer.
            openedAt_[path] = text_.size();
        } else {
            std::string_view value;
            if (attributeValue(tag, bound.attribute, scratch_, value)) found(path, value);
        }
    });
    along_[level] = along;
}

// Gives each open path that ends at this depth the text collected since its element opened.
void XmlFieldMatcher::end(int depth) {
    const auto level = static_cast<std::size_t>(depth);
    if (level > deepest_ || open_ == 0) return;
    // Elements a path ends at cannot nest, so a path open at this depth was opened
    // by the element that ends.
    eachPath(open_, [&](std::size_t path) {
        if (paths_[path].steps.size() != level) return;
        open_ &= ~bit(path);
        found(path, std::string_view(text_).substr(openedAt_[path]));
    });
    // text_ is cleared only when nothing is open, since the offsets of open paths index into it.
    if (open_ == 0) text_.clear();
}

}  // namespace orvanix
