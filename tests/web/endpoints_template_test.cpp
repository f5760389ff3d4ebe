// The endpoints template that is installed beside the program: every key, each
// with the built-in host, all commented out.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "support/paths.h"
#include "web/endpoints.h"

namespace orvanix {
namespace {

// Reads the template from the data folder two levels above the fixtures folder; a failed open is
// reported, but the test goes on with empty text.
std::string templateText() {
    const std::string path = test::fixturesDir() + "/../../data/endpoints.ini.template";
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file) << "cannot read " << path;
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Splits on line feeds and drops them; a final line feed adds no empty line, so "a\n\nb\n" gives
// "a", "", "b".
std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> result;
    while (!text.empty()) {
        const auto end = text.find('\n');
        result.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return result;
}

TEST(EndpointsTemplate, ListsEveryKeyWithItsBuiltInHostCommentedOut) {
    const std::string text = templateText();
    ASSERT_FALSE(text.empty());

    // ";key=value" lines: the settings a user uncomments.
    std::map<std::string, std::vector<std::string>> listed;
    bool inSection = false;
    for (const std::string_view line : lines(text)) {
        EXPECT_EQ(line.find('\r'), std::string_view::npos) << "CR in: " << line;
        if (line.empty()) continue;
        if (line.front() == '[') {
            EXPECT_EQ(line, "[endpoints]") << "the only section is [endpoints]";
            inSection = true;
            continue;
        }
        ASSERT_EQ(line.front(), ';') << "a line that is not a comment: " << line;
        const auto equals = line.find('=');
        // Prose comments start with "; " or have no '=', and are skipped; only ";key=value" counts
        // as a setting.
        if (line.size() < 2 || line[1] == ' ' || equals == std::string_view::npos) continue;
        EXPECT_TRUE(inSection) << "a setting before [endpoints]: " << line;
        // The key runs from after the ';' to before the '=', so ";shop=h" gives "shop".
        const std::string key(line.substr(1, equals - 1));
        EXPECT_TRUE(endpointFromKey(key)) << "unknown key " << key;
        listed[key].emplace_back(line.substr(equals + 1));
    }

    const Endpoints builtIn;
    for (std::size_t i = 0; i < endpointCount; ++i) {
        const auto endpoint = static_cast<Endpoint>(i);
        const std::string key(endpointKey(endpoint));
        // Each endpoint must appear exactly once, with the host the built-in table uses and a
        // value that passes validation.
        ASSERT_EQ(listed[key].size(), 1u) << key << " is listed " << listed[key].size() << " times";
        EXPECT_EQ(listed[key].front(), builtIn.host(endpoint)) << key;
        EXPECT_TRUE(isValidEndpointValue(listed[key].front())) << key;
    }
    // With the loop above, this rules out any listed key that belongs to no endpoint.
    EXPECT_EQ(listed.size(), endpointCount);
}

// What the template's first lines tell a user to do: remove the ";" in front of
// one key and give it another host. Read as it ships, nothing changes.
TEST(EndpointsTemplate, UncommentingOneKeySetsThatHostOnly) {
    const std::string text = templateText();
    const Endpoints builtIn;
    // Because every setting is commented out, parsing the template as shipped must change no host.
    const Endpoints asShipped = Endpoints::fromIniText(text);
    for (std::size_t i = 0; i < endpointCount; ++i) {
        const auto endpoint = static_cast<Endpoint>(i);
        EXPECT_EQ(asShipped.host(endpoint), builtIn.host(endpoint)) << endpointKey(endpoint);
    }

    for (std::size_t i = 0; i < endpointCount; ++i) {
        const auto endpoint = static_cast<Endpoint>(i);
        std::string prefix(";");
        prefix.append(endpointKey(endpoint)).append("=");
        // Each endpoint gets its own port, 8001 for the first and 8002 for the second, so a host
        // that lands on the wrong key shows up.
        const std::string host = "127.0.0.1:" + std::to_string(8001 + i);
        std::string edited;
        for (const std::string_view line : lines(text)) {
            if (line.starts_with(prefix)) {
                // Drops the leading ';' of the matching line and puts the test host in place of
                // its value.
                edited.append(std::string_view(prefix).substr(1)).append(host);
            } else {
                edited.append(line);
            }
            // Every line gets its line feed back, the last one included.
            edited += '\n';
        }
        const Endpoints table = Endpoints::fromIniText(edited);
        for (std::size_t j = 0; j < endpointCount; ++j) {
            const auto other = static_cast<Endpoint>(j);
            // Only the uncommented endpoint changes; every other endpoint keeps its built-in host.
            EXPECT_EQ(table.host(other), j == i ? host : builtIn.host(other))
                << endpointKey(endpoint) << " uncommented; " << endpointKey(other);
        }
    }
}

}  // namespace
}  // namespace orvanix
