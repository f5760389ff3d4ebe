/*
 * Reads the [fetch] section of the endpoint settings files. fetchSettings walks endpointsFiles()
 * in order, feeding each file's text together with the settings so far into
 * fetchSettingsFromIniText, so a later file overrides only the keys it names. The result is
 * computed once and kept for the process.
 */
#include "web/fetch_settings.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "web/ascii.h"
#include "web/endpoints.h"
#include "web/ini_section.h"

namespace orvanix {

namespace {

constexpr int kMostAtOnce = 64;

// "1".."64" -> the number; anything else -> 0.
int countValue(std::string_view text) {
    int value = 0;
    // The whole text must be digits: "8x", "+8" or an empty value fails. Zero doubles as the
    // failure mark, since 0 is out of range anyway.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return 0;
    return value >= 1 && value <= kMostAtOnce ? value : 0;
}

}  // namespace

FetchSettings fetchSettingsFromIniText(std::string_view text, std::vector<std::string>* warnings,
                                       std::string_view file) {
    return fetchSettingsFromIniText(FetchSettings(), text, warnings, file);
}

FetchSettings fetchSettingsFromIniText(FetchSettings base, std::string_view text,
                                       std::vector<std::string>* warnings, std::string_view file) {
    FetchSettings settings = base;
    forEachSectionLine(text, "fetch", [&](int number, std::string_view line) {
        const auto equals = line.find('=');
        const std::string_view key =
            equals == std::string_view::npos ? line : trimmedLine(line.substr(0, equals));
        const int value =
            equals == std::string_view::npos ? 0 : countValue(trimmedLine(line.substr(equals + 1)));
        // A line without '=', an unknown key or a count outside 1..64 all reach the warning
        // branch; the last valid line for a key wins.
        if (value > 0 && equalsIgnoringCase(key, "parallel")) {
            settings.parallel = value;
        } else if (value > 0 && equalsIgnoringCase(key, "per_host")) {
            settings.perHost = value;
        } else if (warnings) {
            warnings->push_back(std::string(file) + " line " + std::to_string(number) +
                                " ignored: " + std::string(line));
        }
    });
    return settings;
}

const FetchSettings& fetchSettings() {
    // A function-local static, so the files are read and warnings printed on the first call only,
    // and concurrent first calls wait for a single initialization.
    static const FetchSettings settings = [] {
        FetchSettings read;
        std::vector<std::string> warnings;
        for (const std::string& path : endpointsFiles()) {
            std::ifstream file(path, std::ios::binary);
            if (!file) continue;
            const std::string text((std::istreambuf_iterator<char>(file)),
                                   std::istreambuf_iterator<char>());
            read = fetchSettingsFromIniText(read, text, &warnings, path);
        }
        for (const std::string& warning : warnings) {
            std::fprintf(stderr, "orvanix: %s\n", warning.c_str());
        }
        return read;
    }();
    return settings;
}

}  // namespace orvanix
