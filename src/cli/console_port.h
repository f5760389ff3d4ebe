#pragma once

#include <ostream>
#include <vector>

#include "search/search_port.h"

namespace orvanix {

// A search tab without a window: the rows are kept in memory, and status texts go
// to `status` as UTF-8 lines headed by the status bar's captions ("状态：",
// "列表数量：", "说明：").
class ConsolePort : public SearchPort {
public:
    ConsolePort(int columns, std::ostream& status);

    void clearRows() override { rows_.clear(); }
    int rowCount() override { return static_cast<int>(rows_.size()); }
    void addPage(std::span<const RowCells> rows) override;
    void setStatus(int part, std::string_view text) override;
    void enableStart() override {}
    // Each host's line, headed "来源：", after the last status text.
    void showHealth(std::span<const std::string> lines) override;

    // The rows in list order.
    const std::vector<std::vector<std::string>>& rows() const { return rows_; }

private:
    int columns_;
    std::ostream& status_;
    std::vector<std::vector<std::string>> rows_;
};

}  // namespace orvanix
