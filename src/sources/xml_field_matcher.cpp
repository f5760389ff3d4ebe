#include "sources/xml_field_matcher.h"

#include <algorithm>

namespace orvanix {

namespace {

std::uint64_t bit(std::size_t path) {
    return std::uint64_t{1} << path;
}

// Each path set in `paths`, lowest first.
template <typename Visit>
void eachPath(std::uint64_t paths, Visit visit) {
    while (paths != 0) {
        const int path = __builtin_ctzll(paths);
        paths &= paths - 1;
        visit(static_cast<std::size_t>(path));
    }
}

}  // namespace

void XmlFieldMatcher::bind(std::vector<XmlBoundPath> paths) {
    paths_ = std::move(paths);
    bound_ = true;
    deepest_ = 0;
    live_ = 0;
    for (std::size_t i = 0; i < paths_.size(); ++i) {
        deepest_ = std::max(deepest_, paths_[i].steps.size());
        if (!paths_[i].unbound) live_ |= bit(i);
    }
    along_.assign(deepest_ + 1, 0);
    openedAt_.assign(paths_.size(), 0);
    values_.assign(paths_.size(), std::string());
}

void XmlFieldMatcher::found(std::size_t path, std::string_view value) {
    const std::optional<std::string>& start = paths_[path].valueStart;
    if (start && !value.starts_with(*start)) return;
    values_[path].assign(value);
    done_ |= bit(path);
}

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

void XmlFieldMatcher::start(int depth, const XmlStartTag& tag) {
    const auto level = static_cast<std::size_t>(depth);
    if (level > deepest_) return;
    std::uint64_t along = 0;
    eachPath(along_[level - 1] & ~done_, [&](std::size_t path) {
        const XmlBoundPath& bound = paths_[path];
        if (bound.steps.size() < level || !stepMatches(bound.steps[level - 1], tag, scratch_))
            return;
        if (bound.steps.size() > level) {
            along |= bit(path);
        } else if (bound.attribute == nullptr) {
            open_ |= bit(path);
            openedAt_[path] = text_.size();
        } else {
            std::string_view value;
            if (attributeValue(tag, bound.attribute, scratch_, value)) found(path, value);
        }
    });
    along_[level] = along;
}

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
    if (open_ == 0) text_.clear();
}

}  // namespace orvanix
