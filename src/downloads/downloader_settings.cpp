/*
 * Builds DownloaderSettings from the [downloader] sections of one or more INI texts. Each section
 * line goes through applyLine into a Partial whose optionals record which keys were seen, so a
 * later text overwrites only the keys it sets. The finished settings need a kind and a url, and
 * the other strings default to empty. Reading from files and reading the process's endpoints files
 * both funnel into the same text parser.
 */
#include "downloads/downloader_settings.h"

#include <fstream>
#include <iterator>

#include "web/ascii.h"
#include "web/endpoints.h"
#include "web/ini_section.h"
#include "web/setting_values.h"

namespace orvanix {

namespace {

// Accumulates what the lines have set so far; an unset optional is a key no line gave. paused is a
// plain bool, so the last line that sets it wins, and no line means false.
struct Partial {
    std::optional<DownloaderKind> kind;
    std::optional<std::string> url, username, password, savePath, category;
    bool paused = false;
};

// number is whatever forEachSectionLine passes and is used only in warnings; when warnings is
// null, problems are dropped silently.
void applyLine(Partial& into, int number, std::string_view line,
               std::vector<std::string>* warnings) {
    const auto warn = [&](std::string_view why) {
        if (warnings) {
            warnings->push_back("endpoints.ini [downloader] 第 " + std::to_string(number) +
                                " 行: " + std::string(why));
        }
    };
    const std::size_t equals = line.find('=');
    // warn returns void, so returning its call ends processing of this line after warning.
    if (equals == std::string_view::npos) return warn("缺少 =");
    // Keys are trimmed and lower-cased, so "Save_Path =" matches save_path. Values keep their case
    // except where kind and paused lower-case their own copy.
    const std::string key = asciiLower(trimmedLine(line.substr(0, equals)));
    const std::string value(trimmedLine(line.substr(equals + 1)));
    if (key == "kind") {
        const std::string kind = asciiLower(value);
        if (kind == "qbittorrent") {
            into.kind = DownloaderKind::qbittorrent;
        } else if (kind == "transmission") {
            into.kind = DownloaderKind::transmission;
        } else if (kind == "aria2") {
            into.kind = DownloaderKind::aria2;
        } else {
            warn("kind 只能是 qbittorrent、transmission 或 aria2");
        }
    } else if (key == "url") {
        // Only the scheme prefix is checked, and it is case-sensitive.
        if (value.starts_with("http://") || value.starts_with("https://")) {
            into.url = value;
        } else {
            warn("url 需要以 http:// 或 https:// 开头");
        }
    } else if (key == "username") {
        into.username = value;
    } else if (key == "password" || key == "secret") {
        // Every password or secret line is registered, including one that a later text then
        // overrides.
        rememberSecret(value);
        into.password = value;
    } else if (key == "save_path") {
        into.savePath = value;
    } else if (key == "category" || key == "label") {
        into.category = value;
    } else if (key == "paused") {
        const std::string flag = asciiLower(value);
        if (flag == "true" || flag == "1" || flag == "yes") {
            into.paused = true;
        } else if (flag == "false" || flag == "0" || flag == "no") {
            into.paused = false;
        } else {
            warn("paused 只能是 true 或 false");
        }
    } else {
        // Unknown keys are reported but otherwise have no effect on the result.
        warn("未知的键 " + key);
    }
}

}  // namespace

std::string_view downloaderName(DownloaderKind kind) {
    switch (kind) {
        case DownloaderKind::qbittorrent:
            return "qBittorrent";
        case DownloaderKind::transmission:
            return "Transmission";
        case DownloaderKind::aria2:
            return "aria2";
    }
    // Reached only for a value outside the enumerators.
    return "?";
}

std::optional<DownloaderSettings> downloaderSettingsFromIniTexts(
    const std::vector<std::string>& texts, std::vector<std::string>* warnings) {
    Partial partial;
    for (const std::string& text : texts) {
        // Texts are applied in order; e.g. kind=aria2 in the first text and kind=qbittorrent in
        // the second give qbittorrent.
        forEachSectionLine(text, "downloader", [&](int number, std::string_view line) {
            applyLine(partial, number, line, warnings);
        });
    }
    // A url without a kind, or a kind without a url, yields no settings at all, even though the
    // other keys were read.
    if (!partial.kind || !partial.url) return std::nullopt;
    DownloaderSettings settings;
    settings.kind = *partial.kind;
    settings.url = *partial.url;
    settings.username = partial.username.value_or("");
    settings.password = partial.password.value_or("");
    settings.savePath = partial.savePath.value_or("");
    settings.category = partial.category.value_or("");
    settings.paused = partial.paused;
    return settings;
}

std::optional<DownloaderSettings> downloaderSettingsFromFiles(const std::vector<std::string>& paths,
                                                              std::vector<std::string>* warnings) {
    std::vector<std::string> texts;
    for (const std::string& path : paths) {
        std::ifstream file(path, std::ios::binary);
        // A path that cannot be opened is skipped without a warning, so an absent file contributes
        // nothing.
        if (!file) continue;
        texts.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    return downloaderSettingsFromIniTexts(texts, warnings);
}

std::optional<DownloaderSettings> configuredDownloader(std::vector<std::string>* warnings) {
    return downloaderSettingsFromFiles(endpointsFiles(), warnings);
}

}  // namespace orvanix
