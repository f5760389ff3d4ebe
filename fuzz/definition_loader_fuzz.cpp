// Loads arbitrary bytes as a source definition: nothing may crash or hang; a load
// gives a definition or a problem with a place, never both; a definition that
// loads reads a page and makes its addresses without fault.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "sources/answer_reader.h"
#include "sources/definition_loader.h"
#include "sources/source_definition.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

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
    check(source.structured || (!source.recordLeft.empty() && !source.recordRight.empty()));
    TemplateValues values;
    values.host = "h.example";
    values.keyword = "%E4%B8%AD";
    values.page = 1;
    expandTemplate(source.address, values);
    expandTemplate(source.startAddress, values);
    const AnswerRows read = source.reader->read(page, "label", StopToken());
    for (const std::vector<std::string>& cells : read.rows) check(!cells.empty());
    return 0;
}
