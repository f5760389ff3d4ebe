/*
 * Checks SourceCatalog::read. With no folders, every shipped definition loads without a problem
 * and in a fixed order, and the settings those files use must equal kShippedSettingNames. With a
 * system folder and a user folder, a user file replaces a shipped source in its place and new ids
 * are added. Broken, duplicate or conflicting files are each reported while the others still load.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "sources/source_catalog.h"
#include "support/temp_dir.h"
#include "web/setting_values.h"

namespace orvanix {
namespace {

using test::TempDir;
using test::writeBytes;

// A small magnet definition with two mirrors. Tests copy it and change only the id by replacing
// "id: extra".
constexpr const char* kExtra = R"(id: extra
tab: magnet
name: Extra
hosts:
  mirrors: [a.example, b.example]
pages:
  address: "http://{host}/find/{keyword}?page={page}"
  per_page: 10
records: {left: "<li>", right: "</li>"}
columns:
  - {column: 1, left: "<b>", right: "</b>"}
)";

TEST(SourceCatalog, EveryShippedDefinitionLoads) {
    // An empty folder list reads only the shipped definitions, and any problem fails the test.
    const SourceCatalog catalog = SourceCatalog::read({});
    for (const std::string& problem : catalog.problems()) ADD_FAILURE() << problem;
    std::vector<std::string> ids;
    for (const SourcePointer& source : catalog.sources()) {
        ids.push_back(source->id);
        EXPECT_TRUE(catalog.isShipped(source->id));
    }
    // The sources that add modes to a tab come after those its own modes read.
    EXPECT_EQ(ids, (std::vector<std::string>{"bt", "dht", "goods", "netdisk", "share1", "share2",
                                             "share3", "torznab", "dmhy", "nyaa", "torrents_csv",
                                             "archive", "pansou"}));
}

// The endpoints file's warnings point a shipped setting written under [endpoints]
// to [settings] from a table of their own; it must name what the files use.
TEST(SourceCatalog, TheShippedSettingNamesAreTheOnesTheShippedFilesUse) {
    // Compared as sets in both directions: a setting that is used but not listed fails, and so
    // does one that is listed but unused.
    std::set<std::string> used;
    const SourceCatalog catalog = SourceCatalog::read({});
    for (const SourcePointer& source : catalog.sources())
        used.insert(source->settings.begin(), source->settings.end());
    const std::set<std::string> listed(std::begin(kShippedSettingNames),
                                       std::end(kShippedSettingNames));
    EXPECT_EQ(used, listed);
}

TEST(SourceCatalog, UserFilesReplaceAddAndAreCheckedOneByOne) {
    TempDir system, user;
    writeBytes(system.file("b.yaml"), kExtra);
    // Replaces the shipped DHT source in its place.
    std::string dht = kExtra;
    // 9 is the length of "id: extra".
    dht.replace(dht.find("id: extra"), 9, "id: dht");
    writeBytes(user.file("a.yaml"), dht);
    // The same id twice in one folder: the second is left out.
    writeBytes(user.file("c.yaml"), dht);
    writeBytes(user.file("d.yaml"), "id: broken\ntab: magnet\nnmae: x\n");
    // A .txt file produces no entry in the problems expected below.
    writeBytes(user.file("notes.txt"), "not a definition");
    std::string otherTab = kExtra;
    otherTab.replace(otherTab.find("id: extra"), 9, "id: goods");
    // "goods" is a shipped id on the goods tab, so reusing it for a magnet source is refused.
    writeBytes(user.file("e.yaml"), otherTab);

    const std::vector<std::string> folders{system.path(), user.path()};
    const SourceCatalog catalog = SourceCatalog::read(folders);
    std::vector<std::string> magnet;
    // On the magnet tab, dht keeps its place but carries the user file's name "Extra", and the new
    // "extra" from the system folder comes last.
    for (const SourcePointer& source : catalog.ofTab(SourceTab::magnet)) {
        magnet.push_back(source->id + " " + source->name);
    }
    EXPECT_EQ(magnet, (std::vector<std::string>{
                          "bt BT樱桃", "dht Extra", "torznab Torznab", "dmhy 动漫花园", "nyaa nyaa",
                          "torrents_csv Torrents-CSV", "archive Internet Archive", "extra Extra"}));
    // One problem per bad file, in the order c, d, e. The duplicate names a.yaml as the file that
    // kept the id.
    EXPECT_EQ(catalog.problems(),
              (std::vector<std::string>{
                  user.file("c.yaml") + ":1:1: duplicate id \"dht\" (also in " +
                      user.file("a.yaml") + ")",
                  user.file("d.yaml") + ":3:1: unknown key \"nmae\" (did you mean \"name\"?)",
                  user.file("e.yaml") + ":1:1: id \"goods\" is a goods source; pick another id",
              }));
    // find returns a pointer to the source, whose mirrors keep the order the file lists.
    EXPECT_EQ(catalog.find("extra")->mirrors, (std::vector<std::string>{"a.example", "b.example"}));
}

}  // namespace
}  // namespace orvanix
