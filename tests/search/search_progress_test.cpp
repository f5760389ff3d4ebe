// The pages each tab's search plans, as its progress shows them: worked out from
// the controls before any page is fetched, so no server is needed.
#include <gtest/gtest.h>

#include "search/search_tabs.h"
#include "search_fake_port.h"
#include "web/endpoints.h"

namespace orvanix {
namespace {

struct PlanCase {
    int tab;
    const char* count;
    int mode;
    int sites;  // ticked sites of the netdisk tab
    int planned;
};

const PlanCase kPlans[] = {
    {kNetdiskTab, "40", 0, 3, 3},  // one page per ticked site, whatever the count
    {kNetdiskTab, "20", 0, 0, 0},   {kMagnetTab, "40", 0, 0, 2},  // BT樱桃: 20 a page
    {kMagnetTab, "40", 1, 0, 4},                                  // DHT: 10 a page
    {kShareTab, "30", 0, 0, 3},                                   // 10 a page
    {kShoppingTab, "88", 0, 0, 2},                                // 44 a page
    {kShoppingTab, "264", 0, 0, 6},
};

TEST(SearchProgressTest, EachTabPlansItsPagesFromItsControls) {
    for (const PlanCase& c : kPlans) {
        SCOPED_TRACE(std::string(searchTab(c.tab).command) + " " + c.count);
        test::FakeSearchPort port(static_cast<int>(searchTab(c.tab).columns.size()));
        port.setCount(c.count);
        port.setMode(c.mode);
        std::vector<std::string> names;
        for (int i = 0; i < c.sites; ++i) names.push_back("site" + std::to_string(i));
        port.setChecked(names);
        const auto lookup = [](const std::vector<std::string>& ticked) {
            std::vector<SiteRecord> sites;
            for (const std::string& name : ticked) sites.push_back({name, "pan.example"});
            return sites;
        };
        const EngineContext context{Endpoints{}, lookup};
        const std::unique_ptr<SearchEngine> engine = searchTab(c.tab).makeEngine(context);
        engine->prepare(port.inputs(), port);
        int pages = 0;
        while (engine->nextPage(port.inputs(), port)) {
            ++pages;
            EXPECT_EQ(engine->plannedPages(), c.planned) << "after page " << pages;
        }
        EXPECT_EQ(pages, c.planned);
        EXPECT_EQ(engine->plannedPages(), c.planned);
    }
}

// Switching the mode to a later source while a search runs adds its pages.
TEST(SearchProgressTest, ALaterSourceAddsItsPagesToThePlan) {
    test::FakeSearchPort port(5);
    port.setCount("20");
    port.setMode(0);
    const std::unique_ptr<SearchEngine> engine =
        searchTab(kMagnetTab).makeEngine({Endpoints{}, {}});
    engine->prepare(port.inputs(), port);
    ASSERT_TRUE(engine->nextPage(port.inputs(), port));
    EXPECT_EQ(engine->plannedPages(), 1);
    port.setMode(1);
    ASSERT_TRUE(engine->nextPage(port.inputs(), port));
    EXPECT_EQ(engine->plannedPages(), 3);  // 1 of BT樱桃, then 2 of DHT
}

}  // namespace
}  // namespace orvanix
