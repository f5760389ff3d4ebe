#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "support/paths.h"
#include "support/temp_dir.h"

// The pages of titles in many scripts under tests/fixtures/lossless (written by its
// make_pages.py), and a definition that cuts them as a user would write it.
namespace orvanix::test {

inline std::string losslessFolder() {
    return fixturesDir() + "/lossless";
}

// The titles the pages hold, in page order, as UTF-8.
inline std::vector<std::string> losslessTitles() {
    std::istringstream lines(readWholeFile(losslessFolder() + "/titles.txt").value_or(""));
    std::vector<std::string> titles;
    for (std::string line; std::getline(lines, line);) titles.push_back(line);
    return titles;
}

// A magnet source reading `page` at `host` in `encoding` ("utf-8" or "gbk"), every
// column cut `from` the record or its percent decoding. The name's right marker
// follows the title at once; the link is the title behind "magnet:?dn=", so that a
// copied link carries it too.
inline std::string losslessDefinition(const std::string& id, const std::string& encoding,
                                      const std::string& from, const std::string& host,
                                      const std::string& page) {
    return "id: " + id + "\ntab: magnet\nname: " + id + "\nhosts:\n  mirrors: [" + host +
           "]\nkeyword: utf-8\nencoding: " + encoding + "\npages:\n  address: \"http://{host}/" +
           page +
           "?q={keyword}&p={page}\"\n  first: 1\n  per_page: 20\n"
           "records:\n  left: '<div class=\"r\">'\n  right: \"磁力链接</span>\"\n"
           "columns:\n"
           "  - column: 1\n    from: " +
           from +
           "\n    left: '<h5 class=\"item-title\">'\n    right: \"</a>\"\n"
           "    steps: [html_to_text]\n"
           "  - column: 2\n    from: " +
           from +
           "\n    left: \"大小：<b>\"\n    right: \"</b>\"\n"
           "  - column: 3\n    from: " +
           from +
           "\n    left: \"收录时间：<b>\"\n    right: \"</b>\"\n"
           "  - column: 4\n    from: " +
           from +
           "\n    left: '<h5 class=\"item-title\">'\n    right: \"</a>\"\n"
           "    steps: [html_to_text, prefix: \"magnet:?dn=\"]\n";
}

}  // namespace orvanix::test
