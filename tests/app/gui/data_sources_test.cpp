// The shipped modes that read services answering data, in the real window
// (offscreen): once endpoints.ini's settings name the services, the magnet tab's
// "Torznab" and the share tab's "盘搜 API" list rows; until then the mode combo's
// tooltip says which setting is missing.
#include <gtest/gtest.h>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include "app/gui/app_services.h"
#include "app/gui/startup.h"
#include "list_cells.h"
#include "search/gui/search_control.h"
#include "settings_fixture.h"
#include "support/fixture_server.h"
#include "support/paths.h"
#include "web/setting_values.h"
#include "window_controls.h"

namespace orvanix::test {
namespace {

// A missing fixture file gives an empty body here rather than failing.
std::string structured(const std::string& name) {
    return readWholeFile(fixturesDir() + "/structured/" + name).value_or("");
}

class DataSources : public SettingsFixture {
protected:
    DataSources() {
        // Points the window's maker host at a local server answering one GBK page, so the start
        // talks only to test servers.
        maker.route("/orvlune/banben.txt", FixtureResponse::page(gbk("★Orvanix★V2.5")));
        appServices(window).setMakerHost(maker.hostAndPort());
        // With torznab_url set to host/torznab, queries reach /torznab/api; with pansou_url set to
        // the bare host, they reach /api/search.
        server.route("/torznab/api",
                     FixtureResponse::page(structured("torznab_page1.xml"), "application/xml"));
        server.route("/api/search",
                     FixtureResponse::page(structured("pansou.json"), "application/json"));
    }
    ~DataSources() override {
        (void)QTest::qWaitFor([] { return SearchControl::runningWorkers() == 0; }, 15000);
        useSettingValues(SettingValues());
    }

    void writeSettings(bool complete) {
        SettingValues settings;
        settings.set("torznab_url", "http://" + server.hostAndPort() + "/torznab");
        // Leaving out the key is the incomplete case whose tooltip names torznab_apikey.
        if (complete) settings.set("torznab_apikey", "gui-test-key");
        settings.set("pansou_url", "http://" + server.hostAndPort());
        useSettingValues(settings);
    }

    // Starts the search of a tab and waits until it has ended.
    void search(const char* button) {
        control<QPushButton>(button)->click();
        // The re-enabled button alone is not enough; no worker may still be running.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return control<QPushButton>(button)->isEnabled() &&
                       SearchControl::runningWorkers() == 0;
            },
            15000));
    }

    FixtureServer maker;
    FixtureServer server;
};

TEST_F(DataSources, BothShippedModesListRowsOnceTheirSettingsAreWritten) {
    writeSettings(true);
    // Picks mode 2 in one section and mode 3 in the other; the combos' current indexes must show
    // these after start.
    setConfig(
        gbk("[大片搜索]\r\n模式=2\r\n搜索内容=电影\r\n[百度网盘搜索]\r\n模式=3\r\n"
            "搜索内容=资料\r\n[全局]\r\n选择夹=1\r\n"));
    start();
    auto* magnetModes = control<QComboBox>("组合框_模式");
    auto* shareModes = control<QComboBox>("组合框_百度云模式");
    // BT樱桃, DHT, Torznab, then the public services, then every source at once.
    ASSERT_EQ(magnetModes->count(), 8);
    EXPECT_EQ(magnetModes->itemText(7), u("全部来源"));
    EXPECT_EQ(magnetModes->itemText(2), u("Torznab"));
    EXPECT_EQ(magnetModes->itemText(3), u("动漫花园"));
    EXPECT_EQ(magnetModes->itemText(6), u("Internet Archive"));
    EXPECT_EQ(magnetModes->currentIndex(), 2);
    ASSERT_EQ(shareModes->count(), 5);
    EXPECT_EQ(shareModes->itemText(3), u("盘搜 API"));
    EXPECT_EQ(shareModes->itemText(4), u("全部来源"));
    EXPECT_EQ(shareModes->currentIndex(), 3);

    search("按钮_开始搜索_磁链搜索");
    // Column 1 holds the titles from the XML fixture, column 4 the links from the JSON one.
    EXPECT_EQ(columnCells(findReportList(window, u("超级列表框_磁链检索内容")).rows(), 1),
              (QStringList{u("Release 1"), u("Release 2")}));
    search("按钮_开始搜索_百度网盘搜索");
    EXPECT_EQ(columnCells(findReportList(window, u("超级列表框_百度网盘检索内容")).rows(), 1),
              (QStringList{u("速度与激情全集"), u("资料")}));
    EXPECT_EQ(columnCells(findReportList(window, u("超级列表框_百度网盘检索内容")).rows(), 4),
              (QStringList{u("https://pan.baidu.com/s/1abc?pwd=1234"),
                           u("https://pan.baidu.com/s/1def?pwd=9")}));
}

TEST_F(DataSources, TheModeTooltipNamesAMissingSetting) {
    writeSettings(false);
    start();
    // Only the apikey is missing, so only the magnet combo's tooltip names a setting; pansou_url
    // alone satisfies the share mode.
    EXPECT_TRUE(control<QComboBox>("组合框_模式")
                    ->toolTip()
                    .contains(u("Torznab: 需要在 endpoints.ini 中设置 torznab_apikey")))
        << control<QComboBox>("组合框_模式")->toolTip().toStdString();
    EXPECT_FALSE(control<QComboBox>("组合框_百度云模式")->toolTip().contains(u("需要")));
}

}  // namespace
}  // namespace orvanix::test
