/*
 * Keeps named settings parsed from the [settings] lines of INI text or files, plus one
 * process-wide state shared by all threads. The loaded values sit behind a mutex as a shared
 * pointer to a const object, so a later replacement leaves callers holding the older snapshot
 * untouched. The same mutex guards the remembered secrets that hideSecrets masks. An atomic flag
 * lets hideSecrets skip the lock until one is remembered.
 */
#include "web/setting_values.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <mutex>

#include "web/ascii.h"
#include "web/endpoints.h"
#include "web/ini_section.h"

namespace orvanix {

namespace {

// Shorter values are too likely to stand in ordinary text to be hidden there.
constexpr std::size_t kShortestSecret = 3;

struct ProcessState {
    std::atomic<bool> anySecret{false};
    std::mutex mutex;
    std::shared_ptr<const SettingValues> values;
    std::vector<std::string> secrets;
};

// A function-local static is built on first use, and the language makes that construction
// thread-safe.
ProcessState& state() {
    static ProcessState shared;
    return shared;
}

}  // namespace

SettingValues SettingValues::fromIniText(std::string_view text) {
    SettingValues values;
    values.applyIniText(text);
    return values;
}

SettingValues SettingValues::fromFiles(const std::vector<std::string>& paths) {
    SettingValues values;
    for (const std::string& path : paths) {
        std::ifstream file(path, std::ios::binary);
        // A file that cannot be opened is skipped; a name set by a later file overwrites the
        // earlier value through set.
        if (!file) continue;
        const std::string text((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
        values.applyIniText(text);
    }
    return values;
}

void SettingValues::applyIniText(std::string_view text) {
    forEachSectionLine(text, "settings", [&](int, std::string_view line) {
        const auto equals = line.find('=');
        // Lines without "=" are ignored, and a line whose name is empty after trimming is skipped
        // as well.
        if (equals == std::string_view::npos) return;
        const std::string_view name = trimmedLine(line.substr(0, equals));
        if (!name.empty()) set(name, std::string(trimmedLine(line.substr(equals + 1))));
    });
}

std::optional<std::string> SettingValues::value(std::string_view name) const {
    const auto found = values_.find(asciiLower(name));
    if (found == values_.end() || found->second.empty()) return std::nullopt;
    return found->second;
}

void SettingValues::set(std::string_view name, std::string value) {
    values_[asciiLower(name)] = std::move(value);
}

std::shared_ptr<const SettingValues> settingValues() {
    ProcessState& shared = state();
    const std::lock_guard lock(shared.mutex);
    // Only the first call reads the files; later calls return the same pointer until
    // useSettingValues replaces it.
    if (!shared.values) {
        shared.values =
            std::make_shared<const SettingValues>(SettingValues::fromFiles(endpointsFiles()));
    }
    return shared.values;
}

void useSettingValues(SettingValues values) {
    ProcessState& shared = state();
    const std::lock_guard lock(shared.mutex);
    shared.values = std::make_shared<const SettingValues>(std::move(values));
}

void rememberSecret(std::string_view value) {
    if (value.size() < kShortestSecret) return;
    ProcessState& shared = state();
    const std::lock_guard lock(shared.mutex);
    if (std::find(shared.secrets.begin(), shared.secrets.end(), value) == shared.secrets.end())
        shared.secrets.emplace_back(value);
    // The flag is set under the lock after the value is stored, so a reader that sees true and
    // then locks finds the value in the list.
    shared.anySecret = true;
}

std::string hideSecrets(std::string_view text) {
    std::string shown(text);
    ProcessState& shared = state();
    // Every cell of every answer passes here: no lock while there is nothing to hide.
    if (!shared.anySecret) return shown;
    const std::lock_guard lock(shared.mutex);
    for (const std::string& secret : shared.secrets) {
        // The search resumes just past the inserted "***". With secret "key" in "xkeykey", the hit
        // at 1 gives "x***key", and the search from 4 finds the second hit at 4.
        for (std::size_t at = shown.find(secret); at != std::string::npos;
             at = shown.find(secret, at + 3)) {
            shown.replace(at, secret.size(), "***");
        }
    }
    return shown;
}

std::string missingSettingText(std::string_view names) {
    return "需要在 endpoints.ini 中设置 " + std::string(names);
}

}  // namespace orvanix
