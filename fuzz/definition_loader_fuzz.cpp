// Loads arbitrary bytes as a source definition: nothing may crash or hang; a load
// gives a definition or a problem with a place, never both; a definition that
// loads cuts a page and makes its addresses without fault.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "search/search_frame.h"
#include "sources/definition_loader.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

class Cutter : public orvanix::SearchEngine {
public:
    explicit Cutter(const orvanix::SourceDefinition& source) : source_(source) {}
    std::optional<orvanix::PageRequest> nextPage(orvanix::SearchPort&) override {
        return std::nullopt;
    }
    const orvanix::RecordRule& records() const override { return source_.records; }

private:
    const orvanix::SourceDefinition& source_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvanix;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The definition, then after a line "---page---" a page to cut with it.
    const std::size_t split = bytes.find("\n---page---\n");
    const std::string_view text = bytes.substr(0, split);
    const std::string_view page =
        split == std::string_view::npos ? std::string_view() : bytes.substr(split + 12);

    const LoadedDefinition loaded = loadDefinition(text, "f.yaml");
    check(static_cast<bool>(loaded.definition) != loaded.problem.has_value());
    if (loaded.problem) {
        check(loaded.problem->line >= 1 && loaded.problem->column >= 1);
        check(!loaded.problem->reason.empty());
        return 0;
    }
    const SourceDefinition& source = *loaded.definition;
    check(!source.recordLeft.empty() && !source.recordRight.empty());
    TemplateValues values;
    values.host = "h.example";
    values.keyword = "%E4%B8%AD";
    values.page = 1;
    expandTemplate(source.address, values);
    expandTemplate(source.startAddress, values);
    const Cutter cutter(source);
    const PageRequest request{"http://h.example/", "label"};
    for (const std::string& record : cutter.cutRecords(page)) {
        const RowCells cells = cutter.rowOf(record, request);
        check(!cells.empty());
    }
    return 0;
}
