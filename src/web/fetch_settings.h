#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvanix {

// How a search fetches its pages: one after another (parallel 1, the default), or
// up to `parallel` at once and up to `perHost` at once to one host.
struct FetchSettings {
    int parallel = 1;
    int perHost = 3;

    bool isParallel() const { return parallel > 1; }
};

// The [fetch] section of an INI text: "parallel=N" and "per_host=M" (1 to 64). A
// line of that section that says anything else is ignored, with a warning naming
// it (`file` is the name the warning gives).
FetchSettings fetchSettingsFromIniText(std::string_view text,
                                       std::vector<std::string>* warnings = nullptr,
                                       std::string_view file = "endpoints.ini");
// `base` overridden by the [fetch] section of the text, with the same warnings.
FetchSettings fetchSettingsFromIniText(FetchSettings base, std::string_view text,
                                       std::vector<std::string>* warnings, std::string_view file);

// The process-wide settings, read once from the same files as the hosts, in the
// same order.
const FetchSettings& fetchSettings();

}  // namespace orvanix
