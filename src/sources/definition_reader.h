#pragma once

#include <yaml-cpp/yaml.h>

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "sources/definition_loader.h"

namespace orvanix {

// Turns a parsed YAML document into a source definition, keeping the first
// problem it meets (later ones would only follow from it).
class DefinitionReader {
public:
    DefinitionReader(std::string file, bool shipped) : file_(std::move(file)), shipped_(shipped) {}

    std::shared_ptr<SourceDefinition> read(const YAML::Node& root);

    void fail(const YAML::Mark& mark, std::string reason);
    const std::optional<DefinitionProblem>& problem() const { return problem_; }

private:
    bool isMap(const YAML::Node& node, std::string_view what);
    bool knownKeys(const YAML::Node& map, std::span<const std::string_view> known);
    std::optional<std::string> text(const YAML::Node& map, const char* key, bool required);
    std::optional<int> number(const YAML::Node& map, const char* key, int low, int high,
                              int fallback);
    std::optional<bool> flag(const YAML::Node& map, const char* key, bool fallback);
    // A marker in the bytes it is matched as: a GBK page's, or UTF-8 itself.
    std::optional<std::string> inEncoding(const YAML::Node& node, std::string_view utf8,
                                          bool utf8Wanted, std::string_view what);
    std::optional<PageTemplate> pageTemplate(const YAML::Node& node);
    // A column's index: a number, or the caption of one of the tab's added columns.
    std::optional<int> columnIndex(const YAML::Node& node, SourceTab tab);

    bool readHosts(const YAML::Node& root, SourceDefinition& source);
    bool readPages(const YAML::Node& root, SourceDefinition& source);
    bool readFetch(const YAML::Node& root, SourceDefinition& source);
    bool readRecords(const YAML::Node& root, SourceDefinition& source);
    bool readColumns(const YAML::Node& root, SourceDefinition& source);
    std::optional<CellStep> readStep(const YAML::Node& node);

    // Records from JSON, XML or HTML (structured_definition.cpp).
    bool readStructuredRecords(const YAML::Node& records, SourceDefinition& source);
    // `records: max:`, or the limit a definition has without it; sets
    // source.maxRecords and source.maxIsDefault.
    bool readMaxRecords(const YAML::Node& records, SourceDefinition& source);
    bool readStructuredColumns(const YAML::Node& columns, SourceDefinition& source);
    bool readRequest(const YAML::Node& root, SourceDefinition& source);
    std::optional<FieldPath> fieldPath(const YAML::Node& node, AnswerKind kind);
    std::optional<FieldTemplate> fieldTemplate(const YAML::Node& node, AnswerKind kind);
    std::optional<FieldStep> fieldStep(const YAML::Node& node, AnswerKind kind, bool& isFieldStep);
    YAML::Mark markAt(const YAML::Node& node, std::size_t offset) const;

    std::string file_;
    bool shipped_ = false;
    std::optional<DefinitionProblem> problem_;
};

// A name or value as messages show it: in double quotes.
std::string quoted(std::string_view text);

// The known name nearest to `name` (fewest edits).
std::string_view nearestName(std::string_view name, std::span<const std::string_view> known);

}  // namespace orvanix
