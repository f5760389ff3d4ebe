#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "search/search_inputs.h"
#include "search/search_port.h"

namespace orvanix::test {

// A search tab for core tests: its inputs, rows and status parts kept in memory
// and shown as UTF-8. Safe to touch from the fixture server's thread too.
class FakeSearchPort : public SearchPort {
public:
    using Row = std::vector<std::string>;

    explicit FakeSearchPort(int columns) : columns_(columns) {}

    // The tab's inputs, which a search is run with (runSearch(engine, port.inputs(),
    // port, ...)); set here as UTF-8 and may change while a search runs, as the
    // window's controls do.
    const TabInputs& inputs() const { return *inputs_; }
    void setKeyword(const std::string& utf8) { inputs_->setKeyword(utf8); }
    void setCount(std::string text) {
        const int index = text.empty() ? -1 : 0;
        inputs_->setCount({std::move(text), index});
    }
    void setMode(int index) { inputs_->setMode({{}, index}); }
    void setChecked(const std::vector<std::string>& utf8Names) {
        std::vector<std::string> names;
        for (const auto& name : utf8Names) names.push_back(name);
        inputs_->setTickedSites(std::move(names));
    }
    void setStartAddress(std::string address) { inputs_->setStartAddress(std::move(address)); }

    void clearRows() override {
        std::lock_guard lock(mutex_);
        rows_.clear();
        log_.push_back("clear");
    }
    int rowCount() override {
        std::lock_guard lock(mutex_);
        return static_cast<int>(rows_.size());
    }
    void addPage(std::span<const RowCells> page) override {
        std::lock_guard lock(mutex_);
        for (const RowCells& cells : page) {
            Row& row = rows_.emplace_back(static_cast<std::size_t>(columns_));
            for (std::size_t c = 1; c < cells.size() && c < row.size(); ++c) {
                row[c] = std::string(cells[c]);
            }
            row[0] = std::to_string(rows_.size());
            log_.push_back("row " + row[0]);
        }
    }
    void setStatus(int part, std::string_view text) override {
        std::lock_guard lock(mutex_);
        log_.push_back("status " + std::to_string(part) + " " + std::string(text));
    }
    void enableStart() override {
        std::lock_guard lock(mutex_);
        log_.push_back("enable");
    }

    void showHealth(std::span<const std::string> lines) override {
        std::lock_guard lock(mutex_);
        health_.clear();
        for (const std::string& line : lines) health_.push_back(std::string(line));
    }

    void showProgress(int done, int planned) override {
        std::lock_guard lock(mutex_);
        progress_.push_back(std::to_string(done) + "/" + std::to_string(planned));
    }
    void endProgress() override {
        std::lock_guard lock(mutex_);
        progress_.push_back("end");
    }
    // "DONE/PLANNED" for each progress shown, "end" when it ended.
    std::vector<std::string> progress() const {
        std::lock_guard lock(mutex_);
        return progress_;
    }

    // The health lines of the last search that ended, UTF-8.
    std::vector<std::string> health() const {
        std::lock_guard lock(mutex_);
        return health_;
    }

    std::vector<Row> rows() const {
        std::lock_guard lock(mutex_);
        return rows_;
    }
    // The "status P TEXT" entries of the log.
    std::vector<std::string> statusLog() const {
        std::vector<std::string> status;
        for (const std::string& entry : log()) {
            if (entry.rfind("status", 0) == 0) status.push_back(entry);
        }
        return status;
    }
    // "clear", "row N", "status P TEXT", "enable" in the order they happened.
    std::vector<std::string> log() const {
        std::lock_guard lock(mutex_);
        return log_;
    }

private:
    int columns_;
    // The first mode selected, as the window starts.
    std::unique_ptr<TabInputs> inputs_ =
        std::make_unique<TabInputs>(SearchInputs{.mode = {.text = {}, .index = 0}});
    std::vector<std::string> progress_;
    mutable std::mutex mutex_;
    std::vector<Row> rows_;
    std::vector<std::string> log_;
    std::vector<std::string> health_;
};

}  // namespace orvanix::test
