#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvanix {

// The [settings] names the shipped definitions use ({setting:NAME} or `hosts:
// setting:`), so that one written under [endpoints] by mistake is pointed to its
// section without its value being shown. A test keeps it in step with the files.
inline constexpr std::string_view kShippedSettingNames[] = {"torznab_url", "torznab_apikey",
                                                            "pansou_url"};

// Values a user keeps out of the definition files (an indexer's address, an API
// key): the [settings] section of the endpoints files, "name = value" a line. Names
// match ignoring ASCII case; a later file's value wins.
class SettingValues {
public:
    static SettingValues fromIniText(std::string_view text);
    static SettingValues fromFiles(const std::vector<std::string>& paths);

    // Nothing when the name is not set, or set to nothing.
    std::optional<std::string> value(std::string_view name) const;
    void set(std::string_view name, std::string value);

private:
    void applyIniText(std::string_view text);

    std::map<std::string, std::string> values_;  // by lower-case name
};

// The process-wide values, read from the endpoints files on first use (thread-safe).
std::shared_ptr<const SettingValues> settingValues();
// Puts other values in their place (tests).
void useSettingValues(SettingValues values);

// Remembers a value that must never be shown: every text the program shows about
// a search passes through hideSecrets.
void rememberSecret(std::string_view value);
// The text with every remembered value written as "***".
std::string hideSecrets(std::string_view text);

// The line that says a source cannot ask before a setting is written (UTF-8).
std::string missingSettingText(std::string_view names);

}  // namespace orvanix
