/*
 * Tests how keys map to Endpoint values, which host values are accepted, and how ini text, files
 * and the ORVANIX_ENDPOINTS variable override the built-in hosts, with a warning for each ignored
 * line. It also checks the parallel and per_host settings of the [fetch] section. The tests that
 * set ORVANIX_ENDPOINTS or swap file locations unset the variable and let ScopedFileLocations
 * reset the locations before they end.
 */
#include "web/endpoints.h"
#include "web/fetch_settings.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/scoped_file_locations.h"
#include "support/temp_dir.h"

namespace orvanix {
namespace {

// Kept in the same order as the key names of the next test, which pairs the two by index.
constexpr Endpoint all_endpoints[] = {
    Endpoint::webSearch,     Endpoint::shareApi,   Endpoint::shareSite1,
    Endpoint::shareSite2,    Endpoint::netdisk,    Endpoint::magnetBt,
    Endpoint::magnetDht,     Endpoint::shop,       Endpoint::maker,
    Endpoint::magnetDmhy,    Endpoint::magnetNyaa, Endpoint::magnetTorrentsCsv,
    Endpoint::magnetArchive,
};

TEST(Endpoints, KeysNameEveryEndpointOnce) {
    const char* keys[] = {"web_search",    "share_api",   "share_site1", "share_site2",
                          "netdisk",       "magnet_bt",   "magnet_dht",  "shop",
                          "maker",         "magnet_dmhy", "magnet_nyaa", "magnet_torrents_csv",
                          "magnet_archive"};
    for (std::size_t i = 0; i < std::size(all_endpoints); ++i) {
        EXPECT_EQ(endpointKey(all_endpoints[i]), keys[i]);
        EXPECT_EQ(endpointFromKey(keys[i]), all_endpoints[i]);
    }
    // Key lookup ignores ASCII case; unknown and empty keys give no endpoint.
    EXPECT_EQ(endpointFromKey("MAKER"), Endpoint::maker);
    EXPECT_FALSE(endpointFromKey("unknown"));
    EXPECT_FALSE(endpointFromKey(""));
}

TEST(Endpoints, EveryDefaultIsAUsableValue) {
    const Endpoints defaults;
    for (Endpoint endpoint : all_endpoints) {
        SCOPED_TRACE(endpointKey(endpoint));
        EXPECT_TRUE(isValidEndpointValue(defaults.host(endpoint)));
    }
}

// A value is a host name, an IPv4 address or a bracketed IPv6 address. It may carry a port from 1
// to 65535 and an http or https scheme in any case. A path, a blank, an empty part or a second
// colon makes it invalid.
TEST(Endpoints, ValuesAreHostOrHostAndPort) {
    const std::pair<const char*, bool> cases[] = {
        {"127.0.0.1", true},
        {"127.0.0.1:8080", true},
        {"www.example.com", true},
        {"my-host_1:1", true},
        {"h:65535", true},
        {"[::1]", true},
        {"[::1]:8443", true},
        {"", false},
        {":80", false},
        {"h:", false},
        {"h:0", false},
        {"h:65536", false},
        {"h:80x", false},
        // A scheme may come first: the value then stands for the scheme and host.
        {"http://h", true},
        {"https://127.0.0.1:8443", true},
        {"HTTP://[::1]:80", true},
        {"ftp://h", false},
        {"http://", false},
        {"http://h/path", false},
        {"http://http://h", false},
        {"h/path", false},
        {"h h", false},
        {"h:80:81", false},
        {"[::1", false},
    };
    for (const auto& [value, valid] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(isValidEndpointValue(value), valid);
    }
}

TEST(Endpoints, SectionOverridesTheDefaults) {
    Endpoints::Warnings warnings;
    // Uses CR LF endings, a "[ Endpoints ]" header with blanks and different case, and keys padded
    // with blanks, and all of these must still be read.
    const Endpoints table = Endpoints::fromIniText(
        "[other]\r\n"
        "maker=other.section:1\r\n"
        "; a comment\r\n"
        "[ Endpoints ]\r\n"
        "  MAKER = 127.0.0.1:8081  \r\n"
        "shop=127.0.0.1:8082\r\n"
        "web_search=not a host\r\n"
        "netdisk=\r\n"
        "unknown=127.0.0.1:1\r\n"
        "no equals sign\r\n"
        "[later]\r\n"
        "magnet_bt=127.0.0.1:9\r\n",
        &warnings, "hosts.ini");
    const Endpoints defaults;
    EXPECT_EQ(table.host(Endpoint::maker), "127.0.0.1:8081");
    EXPECT_EQ(table.host(Endpoint::shop), "127.0.0.1:8082");
    // Bad, empty and out-of-section values leave the defaults.
    for (Endpoint endpoint : {Endpoint::webSearch, Endpoint::netdisk, Endpoint::magnetBt}) {
        EXPECT_EQ(table.host(endpoint), defaults.host(endpoint));
    }
    // Each broken line of the section is named; other sections are not looked at.
    EXPECT_EQ(warnings, (Endpoints::Warnings{"hosts.ini 第 7 行被忽略：web_search=not a host",
                                             "hosts.ini 第 8 行被忽略：netdisk=",
                                             "hosts.ini 第 9 行被忽略：未知的键 unknown",
                                             "hosts.ini 第 10 行被忽略：no equals sign"}));
}

// A key in the wrong section may hold a secret (an API key): the warning names the
// key and its line, never its value, and points a setting to [settings].
TEST(Endpoints, AKeyOfTheWrongSectionIsNamedWithoutItsValue) {
    Endpoints::Warnings warnings;
    Endpoints::fromIniText(
        "[settings]\n"
        "torznab_url = http://127.0.0.1:9117\n"
        "[endpoints]\n"
        "shop=127.0.0.1:8082\n"
        "\n"
        "torznab_apikey = S3CRET-1\n"
        "Pansou_URL=http://S3CRET-2\n"
        "my_token = S3CRET-3\n",
        &warnings, "endpoints.ini");
    EXPECT_EQ(warnings, (Endpoints::Warnings{
                            "endpoints.ini 第 6 行被忽略：torznab_apikey 应写在 [settings] 中",
                            "endpoints.ini 第 7 行被忽略：Pansou_URL 应写在 [settings] 中",
                            "endpoints.ini 第 8 行被忽略：未知的键 my_token"}));
}

TEST(Endpoints, TheFilesOfTheLocationsAreReadUnlessTheEnvironmentNamesOne) {
    test::TempDir program;
    test::TempDir other;
    // The second shop line holds an invalid value and is warned about, while the host from the
    // first line stays.
    test::writeBytes(program.file("endpoints.ini"), "[endpoints]\nshop=127.0.0.1:7002\nshop=x y\n");
    test::writeBytes(other.file("named.ini"), "[endpoints]\nshop=127.0.0.1:7003\n");
    ::unsetenv("ORVANIX_ENDPOINTS");
    {
        // The variable was cleared just before, so the locations alone choose the file: the
        // endpoints.ini beside the program.
        const test::ScopedFileLocations files(program.path());
        EXPECT_EQ(endpointsFiles(), std::vector<std::string>{program.file("endpoints.ini")});
        Endpoints::Warnings warnings;
        EXPECT_EQ(Endpoints::fromEnvironment(&warnings).host(Endpoint::shop), "127.0.0.1:7002");
        EXPECT_EQ(warnings,
                  Endpoints::Warnings{program.file("endpoints.ini") + " 第 3 行被忽略：shop=x y"});
        ::setenv("ORVANIX_ENDPOINTS", other.file("named.ini").c_str(), 1);
        // Once the variable names a file, that file replaces the one beside the program instead of
        // adding to it.
        EXPECT_EQ(endpointsFiles(), std::vector<std::string>{other.file("named.ini")});
        EXPECT_EQ(Endpoints::fromEnvironment(nullptr).host(Endpoint::shop), "127.0.0.1:7003");
        ::unsetenv("ORVANIX_ENDPOINTS");
    }
    // Made after the inner object's destructor has reset the locations; this folder holds
    // named.ini but no endpoints.ini.
    const test::ScopedFileLocations files(other.path());
    EXPECT_EQ(Endpoints::fromEnvironment(nullptr).host(Endpoint::shop),
              Endpoints().host(Endpoint::shop))
        << "no file beside the program: the defaults";
}

// The system-wide file first, the user's after it: a key the user sets wins, the
// others keep the system's values; a file that is missing changes nothing.
TEST(Endpoints, TheUsersFileOverridesTheSystemOne) {
    test::TempDir system;
    test::TempDir user;
    test::writeBytes(system.file("endpoints.ini"),
                     "[endpoints]\nshop=127.0.0.1:7002\nmaker=127.0.0.1:7004\n");
    test::writeBytes(user.file("endpoints.ini"), "[endpoints]\nshop=127.0.0.1:7005\n");
    // shop comes from the user's file (7005), maker only from the system's file (7004), and
    // netdisk from neither, so it keeps its built-in host; the missing third file is skipped.
    const Endpoints both = Endpoints::fromFiles(
        {system.file("endpoints.ini"), user.file("endpoints.ini"), user.file("missing.ini")},
        nullptr);
    EXPECT_EQ(both.host(Endpoint::shop), "127.0.0.1:7005");
    EXPECT_EQ(both.host(Endpoint::maker), "127.0.0.1:7004");
    EXPECT_EQ(both.host(Endpoint::netdisk), Endpoints().host(Endpoint::netdisk));
}

TEST(Endpoints, FileNamedByTheEnvironmentIsRead) {
    // The process id in the name keeps test processes that run at the same time from sharing the
    // file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("orvanix_endpoints_" + std::to_string(::getpid()) + ".ini");
    {
        // The inner scope closes the stream, so the content is flushed before it is read.
        std::ofstream file(path, std::ios::binary);
        file << "[endpoints]\nmagnet_dht=localhost:7001\n";
    }
    ::setenv("ORVANIX_ENDPOINTS", path.c_str(), 1);
    EXPECT_EQ(Endpoints::fromEnvironment().host(Endpoint::magnetDht), "localhost:7001");

    ::setenv("ORVANIX_ENDPOINTS", "/nonexistent/endpoints.ini", 1);
    // A variable that names a file that does not exist leaves the built-in host, and so does an
    // unset variable below.
    EXPECT_EQ(Endpoints::fromEnvironment().host(Endpoint::magnetDht),
              Endpoints().host(Endpoint::magnetDht));
    ::unsetenv("ORVANIX_ENDPOINTS");
    EXPECT_EQ(Endpoints::fromEnvironment().host(Endpoint::magnetDht),
              Endpoints().host(Endpoint::magnetDht));
    std::filesystem::remove(path);
}

TEST(FetchSettings, TheFetchSectionSetsTheParallelMode) {
    struct Case {
        const char* text;
        int parallel;
        int perHost;
        std::vector<std::string> warnings;
    };
    // The defaults are parallel 1 and per_host 3. The [FETCH] header and the blanks in " Parallel
    // = 4 " are still read, and parallel under [endpoints] is ignored without a warning.
    const Case cases[] = {
        {"", 1, 3, {}},
        {"[fetch]\nparallel=6\nper_host=2\n", 6, 2, {}},
        {"[endpoints]\nparallel=6\n[FETCH]\n Parallel = 4 \n", 4, 3, {}},
        {"[fetch]\nparallel=0\nper_host=65\nspeed=9\nparallel=2x\nparallel\n",
         1,
         3,
         {"f.ini line 2 ignored: parallel=0", "f.ini line 3 ignored: per_host=65",
          "f.ini line 4 ignored: speed=9", "f.ini line 5 ignored: parallel=2x",
          "f.ini line 6 ignored: parallel"}},
    };
    // In the last case every line is rejected: zero, 65, an unknown key, a non-number and a line
    // without '='. Each gets an English warning, and the defaults stay.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> warnings;
        const FetchSettings settings = fetchSettingsFromIniText(c.text, &warnings, "f.ini");
        EXPECT_EQ(settings.parallel, c.parallel);
        EXPECT_EQ(settings.perHost, c.perHost);
        EXPECT_EQ(warnings, c.warnings);
    }
}

}  // namespace
}  // namespace orvanix
