#pragma once

#include <span>
#include <string>
#include <string_view>

#include "sources/record_rules.h"

namespace orvanix {

// The status bar parts that a search writes.
inline constexpr int kStatusPart = 1;  // "正在搜索中。。。。", "搜索完成", "搜索已停止"
inline constexpr int kRowCountPart = 3;     // rows of the last finished search
inline constexpr int kDescriptionPart = 5;  // description of the page or source

// What a search worker hands its tab: rows, status texts, progress, how each host
// did and the end of the search. What the worker reads of the tab
// (keyword, combos, ticked sites) comes from its TabInputs instead, never through
// here. The window's side runs each call on the GUI thread after checking the
// worker's stop token there, so a stopped worker's calls do nothing; the
// command-line companion and the tests have their own sides.
class SearchPort {
public:
    virtual ~SearchPort() = default;
    virtual void clearRows() = 0;
    virtual int rowCount() = 0;
    // Appends one page's rows in one step: row k (from 1) gets the number n + k,
    // where n is the row count read within this same step, and all its cells. So
    // the cells of a record always land in the row appended for it, whatever other
    // workers or the user do meanwhile; a stopped worker's page adds nothing.
    virtual void addPage(std::span<const RowCells> rows) = 0;
    virtual void setStatus(int part, std::string_view text) = 0;
    // Enables the tab's start button.
    virtual void enableStart() = 0;
    // After the end steps: how each host of the search did, one line per host.
    virtual void showHealth(std::span<const std::string> lines) = 0;
    // How far the search has come: pages listed of the pages planned so far
    // (planned -1: not known yet). A side without a progress display ignores it.
    virtual void showProgress(int done, int planned) {
        (void)done;
        (void)planned;
    }
    // The search has ended: no progress to show any more.
    virtual void endProgress() {}
};

}  // namespace orvanix
