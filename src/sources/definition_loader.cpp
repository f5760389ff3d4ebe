/*
 * Turns a definition's YAML text into a SourceDefinition or into a single problem with its place.
 * loadDefinition checks the size, parses with yaml-cpp, then hands the tree to a DefinitionReader.
 * Syntax errors and exceptions raised while reading both end as a DefinitionProblem and leave the
 * definition null. loadDefinitionFile reads at most one byte past the limit, so an oversized file
 * still fails the size check.
 */
#include "sources/definition_loader.h"

#include <yaml-cpp/yaml.h>

#include <fstream>
#include <span>

#include "sources/definition_reader.h"

namespace orvanix {

std::string DefinitionProblem::text() const {
    // For example "a.yaml:3:7: empty name".
    return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + reason;
}

LoadedDefinition loadDefinition(std::string_view text, std::string_view file,
                                DefinitionOrigin origin) {
    LoadedDefinition loaded;
    if (text.size() > kMaxDefinitionBytes) {
        loaded.problem = DefinitionProblem{std::string(file), 1, 1, "larger than 1 MiB"};
        return loaded;
    }
    // The YAML library reports syntax errors by exception; they end here.
    YAML::Node root;
    try {
        root = YAML::Load(std::string(text));
    } catch (const YAML::Exception& error) {
        // yaml-cpp counts lines and columns from 0, while problems count them from 1.
        loaded.problem = DefinitionProblem{std::string(file), error.mark.line + 1,
                                           error.mark.column + 1, error.msg};
        return loaded;
    }
    DefinitionReader reader{std::string(file), origin == DefinitionOrigin::shipped};
    try {
        loaded.definition = reader.read(root);
    } catch (const YAML::Exception& error) {
        // Sent through fail, so a problem recorded before the exception is kept in its place.
        reader.fail(error.mark, error.msg);
        loaded.definition.reset();
    }
    // A recorded problem always wins over whatever read returned.
    if (reader.problem()) {
        loaded.problem = reader.problem();
        loaded.definition.reset();
    }
    return loaded;
}

LoadedDefinition loadDefinitionFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {nullptr, DefinitionProblem{path, 1, 1, "cannot be read"}};
    std::string text;
    // One byte more than the limit is enough to tell loadDefinition that the file is too large.
    text.resize(kMaxDefinitionBytes + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad()) return {nullptr, DefinitionProblem{path, 1, 1, "cannot be read"}};
    // Files are loaded as user definitions, with the default record limit.
    return loadDefinition(text, path);
}

}  // namespace orvanix
