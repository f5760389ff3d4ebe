#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvanix {

// How the hosts of one search did: per host the pages asked for, the pages that
// gave nothing (no connection, time-out, unknown name, HTTP status 400 and above)
// with the first such page's reason, and the rows its pages listed. A search that
// finds nothing and a search whose sources are gone then read differently.
class SourceHealth {
public:
    struct Source {
        std::string host;  // "name" or "name:port", as the addresses give it
        int pages = 0;
        int failed = 0;
        std::string firstFailure;  // UTF-8
        int rows = 0;
        std::string firstNote;  // UTF-8: what a page that did not fail still tells
    };

    // One page asked for at `address`: why it failed (empty: it did not) and the
    // rows it listed. With `name` (a source's name) the line reads "name（host）",
    // so that sources sharing a host keep lines of their own. A `note` (a page
    // cut short) follows the row count, "（只列出前 5000 条）".
    void countPage(std::string_view address, std::string_view failure, int rows,
                   std::string_view name = {}, std::string_view note = {});

    // One line per host, in the order they were first asked, for example
    // "magnet-bt.example: 3 页 / 2 失败: 无法解析主机 magnet-bt.example / 0 行".
    std::vector<std::string> lines() const;

private:
    std::vector<Source> sources_;
};

}  // namespace orvanix
