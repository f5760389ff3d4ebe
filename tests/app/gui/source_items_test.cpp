// A magnet source added as a definition file, in the real window (offscreen): its
// mode item after the built-in ones, its stored index restored, its rows.
#include <gtest/gtest.h>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <fstream>
#include <mutex>

#include "app/gui/app_services.h"
#include "app/gui/startup.h"
#include "list_cells.h"
#include "search/gui/search_control.h"
#include "settings_fixture.h"
#include "sources/source_catalog.h"
#include "support/fixture_server.h"
#include "support/paths.h"
#include "window_controls.h"

namespace orvanix::test {
namespace {

class SourceItems : public SettingsFixture {
protected:
    // The maker server answers the version check, and the site server serves the demo list page
    // the added source reads.
    SourceItems() {
        maker.route("/orvlune/banben.txt", FixtureResponse::page(gbk("★Orvanix★V2.5")));
        appServices(window).setMakerHost(maker.hostAndPort());
        site.route(
            "/cili/list.html",
            FixtureResponse::page(
                readWholeFile(fixturesDir() + "/../../demo/pages/cili/list.html").value_or("")));
        std::string definition =
            readWholeFile(fixturesDir() + "/../../demo/sources/cili.yaml").value_or("");
        definition.replace(definition.find("127.0.0.1:8765"), 14, site.hostAndPort());
        std::ofstream(sources.file("cili.yaml")) << definition;
        std::ofstream(sources.file("broken.yaml")) << "id: broken\ntab: magnet\nnmae: x\n";
        const std::vector<std::string> folders{sources.path()};
        // The catalog is shared by the whole process; the destructor puts back one read from no
        // folders so that later tests see none of these sources.
        useSourceCatalog(std::make_shared<const SourceCatalog>(SourceCatalog::read(folders)));
    }
    ~SourceItems() override {
        (void)QTest::qWaitFor([] { return SearchControl::runningWorkers() == 0; }, 15000);
        useSourceCatalog(std::make_shared<const SourceCatalog>(SourceCatalog::read({})));
    }

    QComboBox* modes() { return control<QComboBox>("组合框_模式"); }

    TempDir sources;
    FixtureServer maker;
    FixtureServer site;
};

TEST_F(SourceItems, AnAddedSourceIsAModeItemWhoseStoredIndexIsRestoredAndFindsRows) {
    // The user last searched the added source, after the built-in modes (the
    // shipped Torznab and public service modes the third to seventh of them).
    setConfig(gbk("[大片搜索]\r\n模式=7\r\n搜索内容=电影\r\n[全局]\r\n选择夹=1\r\n"));
    start();
    // The stored 模式=7 selects the added source at index 7; index 8 holds one more item after it.
    ASSERT_EQ(modes()->count(), 9);
    EXPECT_EQ(modes()->itemText(7), u("演示磁力"));
    EXPECT_EQ(modes()->itemText(8), u("全部来源"));
    EXPECT_EQ(modes()->currentIndex(), 7);
    EXPECT_TRUE(modes()->toolTip().contains(QString::fromStdString(
        sources.file("broken.yaml") + ":3:1: unknown key \"nmae\" (did you mean \"name\"?)")))
        << modes()->toolTip().toStdString();

    QTest::mouseClick(control<QPushButton>("按钮_开始搜索_磁链搜索"), Qt::LeftButton);
    // Done means status part 1 shows the finished text and no worker is still running.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return window.statusBar().part(1) == u("搜索完成") &&
                   SearchControl::runningWorkers() == 0;
        },
        15000));
    const QStringList names =
        columnCells(findReportList(window, u("超级列表框_磁链检索内容")).rows(), 1);
    EXPECT_EQ(names, (QStringList{u("电影 演示合集 第一部 1080p"), u("电影 演示合集 第二部 720p"),
                                  u("纪录电影 城市的夜 4K")}));
    EXPECT_EQ(window.statusBar().part(5),
              u("演示用的第三个磁链来源, 只是 sources/ 里的一个定义文件."));
}

}  // namespace
}  // namespace orvanix::test
