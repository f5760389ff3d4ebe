/*
 * Builds the catalog of search sources: the shipped definitions first, then each source folder's
 * .yaml files, where a later file with a known id replaces that source. read() loads and checks
 * the files, add() replaces in place or appends, and the lookups scan sources_ in order.
 * sourceCatalog() reads the process-wide catalog once under a mutex and prints its problems to
 * standard error. useSourceCatalog() pushes a newer catalog, and every catalog pushed stays alive
 * so references into older ones remain valid.
 */
#include "sources/source_catalog.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <mutex>

#include "base/file_locations.h"
#include "sources/definition_loader.h"
#include "sources/shipped_sources.h"

namespace orvanix {

namespace {

// Looks only at the folder itself, not its subfolders. The ".yaml" test is case-sensitive, so
// "a.YAML" is skipped. A missing folder or an error while walking ends the walk with the files
// found so far. The files are sorted by full path, so load order follows the file names.
std::vector<std::string> yamlFilesIn(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::filesystem::path& path = it->path();
        if (path.extension() == ".yaml" && it->is_regular_file(error))
            files.push_back(path.string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

// Messages name a shipped file "built-in:NAME". A shipped file that fails to load is only
// reported. Example: a shipped magnet source "bt" is replaced in place by a user file with id "bt"
// and tab magnet; the same id with tab goods is reported and the shipped one stays.
SourceCatalog SourceCatalog::read(std::span<const std::string> folders) {
    SourceCatalog catalog;
    for (const ShippedFile& file : shippedSourceFiles()) {
        LoadedDefinition loaded = loadDefinition(file.text, "built-in:" + std::string(file.name),
                                                 DefinitionOrigin::shipped);
        if (!loaded.definition) {
            catalog.problems_.push_back(loaded.problem->text());
            continue;
        }
        catalog.shippedIds_.push_back(loaded.definition->id);
        catalog.sources_.push_back(std::move(loaded.definition));
    }
    for (const std::string& folder : folders) {
        std::vector<std::string> idsOfFolder;
        for (const std::string& path : yamlFilesIn(folder)) {
            LoadedDefinition loaded = loadDefinitionFile(path);
            if (!loaded.definition) {
                catalog.problems_.push_back(loaded.problem->text());
                continue;
            }
            const std::string& id = loaded.definition->id;
            // A second file with the same id in the same folder loses to the first in name order.
            // Because the first was already added, find() returns it for the message.
            if (std::find(idsOfFolder.begin(), idsOfFolder.end(), id) != idsOfFolder.end()) {
                const SourcePointer first = catalog.find(id);
                catalog.problems_.push_back(path + ":1:1: duplicate id \"" + id + "\" (also in " +
                                            (first ? first->file : std::string()) + ")");
                continue;
            }
            const SourcePointer replaced = catalog.find(id);
            // A replacement must keep the tab of the source it replaces, whether that source was
            // shipped or came from an earlier folder.
            if (replaced && replaced->tab != loaded.definition->tab) {
                catalog.problems_.push_back(path + ":1:1: id \"" + id + "\" is a " +
                                            std::string(sourceTabName(replaced->tab)) +
                                            " source; pick another id");
                continue;
            }
            idsOfFolder.push_back(id);
            catalog.add(std::move(loaded.definition));
        }
    }
    return catalog;
}

// Keeping the position means a replaced shipped source still lists in its shipped place.
void SourceCatalog::add(SourcePointer source) {
    const auto same = std::find_if(sources_.begin(), sources_.end(),
                                   [&](const SourcePointer& s) { return s->id == source->id; });
    if (same != sources_.end()) {
        *same = std::move(source);
    } else {
        sources_.push_back(std::move(source));
    }
}

SourcePointer SourceCatalog::find(std::string_view id) const {
    for (const SourcePointer& source : sources_) {
        if (source->id == id) return source;
    }
    return nullptr;
}

std::vector<SourcePointer> SourceCatalog::ofTab(SourceTab tab) const {
    std::vector<SourcePointer> found;
    for (const SourcePointer& source : sources_) {
        if (source->tab == tab) found.push_back(source);
    }
    return found;
}

// shippedIds_ keeps an id even after a user file replaces that source, so this stays true for the
// replacement.
bool SourceCatalog::isShipped(std::string_view id) const {
    return std::find(shippedIds_.begin(), shippedIds_.end(), id) != shippedIds_.end();
}

std::vector<std::string> sourceFolders() {
    std::vector<std::string> folders = fileLocations().sourcesFolders();
    // An unset or empty variable adds nothing. When set, its folder comes last, so its files
    // replace those of the other folders.
    if (const char* extra = std::getenv("ORVANIX_SOURCES"); extra && *extra) {
        folders.emplace_back(extra);
    }
    return folders;
}

namespace {

std::mutex& catalogMutex() {
    static std::mutex mutex;
    return mutex;
}
// Every catalog ever used stays alive: rules handed out by reference point into it.
std::vector<std::shared_ptr<const SourceCatalog>>& catalogs() {
    static std::vector<std::shared_ptr<const SourceCatalog>> all;
    return all;
}

}  // namespace

// Only the first call with no catalog reads the folders. Afterwards the last catalog pushed is
// returned, including one from useSourceCatalog; if one was pushed before any call, the folders
// are never read.
std::shared_ptr<const SourceCatalog> sourceCatalog() {
    std::lock_guard lock(catalogMutex());
    auto& all = catalogs();
    if (all.empty()) {
        const std::vector<std::string> folders = sourceFolders();
        auto catalog = std::make_shared<const SourceCatalog>(SourceCatalog::read(folders));
        for (const std::string& problem : catalog->problems()) std::cerr << problem << "\n";
        all.push_back(std::move(catalog));
    }
    return all.back();
}

// Nothing is removed: each reload adds a catalog to the list kept alive.
void useSourceCatalog(std::shared_ptr<const SourceCatalog> catalog) {
    std::lock_guard lock(catalogMutex());
    catalogs().push_back(std::move(catalog));
}

}  // namespace orvanix
