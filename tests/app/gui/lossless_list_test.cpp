// Titles in many scripts through the window: a UTF-8 and a GB18030 page searched
// on the magnet tab, listed, filtered, copied and exported exactly as the pages
// hold them.
#include <gtest/gtest.h>
#include <QAction>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/gui/app_services.h"
#include "app/gui/event_map.h"
#include "app/gui/main_window.h"
#include "base/process_state.h"
#include "fake_messages.h"
#include "fake_shell.h"
#include "list_cells.h"
#include "search/bound_source.h"
#include "search/gui/list_filter_bar.h"
#include "search/gui/search_control.h"
#include "search/magnet_sources.h"
#include "search/mode_search.h"
#include "search/search_tabs.h"
#include "sources/definition_loader.h"
#include "support/fixture_server.h"
#include "support/lossless_pages.h"
#include "support/temp_dir.h"
#include "window_controls.h"

namespace orvanix {
namespace {

// Titles come from the support code as std::string holding UTF-8, which fromStdString reads as
// UTF-8.
QString u(const std::string& text) {
    return QString::fromStdString(text);
}

// The fixture server serves the folder of lossless pages; messages are faked, so any message box
// the window would show is recorded in `messages` and checked at the end.
class LosslessListTest : public testing::Test {
protected:
    // The server is named in the initializer list but, being declared after the window, is built
    // after it.
    LosslessListTest() : server({.folder = test::losslessFolder()}) {
        window.setShell(std::make_unique<test::FakeShell>(shell));
        appServices(window).setMessages(std::make_unique<test::FakeMessages>(messages));
        attachSearch(window, processState());
        for (const QString& title : titles()) names << title;
    }
    // Runs before any member is destroyed, so search workers get up to 15 s to end while the
    // server still answers; the wait's result is ignored.
    ~LosslessListTest() override {
        (void)QTest::qWaitFor([] { return SearchControl::runningWorkers() == 0; }, 15000);
    }

    static QStringList titles() {
        QStringList all;
        for (const std::string& title : test::losslessTitles()) all << u(title);
        return all;
    }
    // Searches the magnet tab with a source reading `page` in `encoding`.
    void search(const std::string& encoding, const std::string& page) {
        // The definition names the encoding the page is read in; if loading fails, the problem's
        // text is printed with the failed assertion.
        const LoadedDefinition loaded = loadDefinition(
            test::losslessDefinition("mine", encoding, "record", server.hostAndPort(), page),
            "mine.yaml");
        ASSERT_TRUE(loaded.definition) << loaded.problem->text();
        const SourcePointer source = loaded.definition;
        const std::string host = server.hostAndPort();
        // The factory copies the source and host, so each start builds a fresh ModeSearch bound to
        // that one source.
        window.searchPages().control->setEngine(kMagnetTab, [source, host] {
            return std::make_unique<ModeSearch>(std::vector<BoundSource>{bindSource(source, host)});
        });
        window.tabs().setCurrentIndex(kMagnetTab);
        findControl<QLineEdit>(window, u("编辑框_搜索的内容1"))->setText(u("电影"));
        findControl<QComboBox>(window, u("组合框_模式"))->setCurrentIndex(0);
        findControl<QComboBox>(window, u("组合框1"))->setCurrentIndex(0);
        findControl<QPushButton>(window, u("按钮_开始搜索_磁链搜索"))->click();
        // Both conditions are waited on so the list is final and no worker is left running when
        // the checks start.
        ASSERT_TRUE(QTest::qWaitFor(
            [this] {
                return window.statusBar().part(1) == u("搜索完成") &&
                       SearchControl::runningWorkers() == 0;
            },
            10000));
    }
    ReportList& list() { return findReportList(window, u("超级列表框_磁链检索内容")); }
    // Reads through the list's view, so the filter and any ordering apply, unlike columnCells,
    // which reads the model rows.
    QStringList shownNames() {
        QStringList cells;
        RowView& view = list().view();
        for (int row = 0; row < view.rowCount(); ++row)
            cells << view.data(view.index(row, kMagnetName), Qt::DisplayRole).toString();
        return cells;
    }
    // Text arrives as an input-method commit, as composed Korean or full-width text does, instead
    // of key presses; an empty commit after the clear leaves the filter empty.
    void typeFilter(const QString& text) {
        QLineEdit& box = list().filterBar().filterBox();
        box.clear();
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QCoreApplication::sendEvent(&box, &commit);
    }
    QAction* menuItem(const char* item) {
        return findMenuItem(window, u("磁链超级列表框"), u(item));
    }

    test::FakeShell::Log shell;
    test::FakeMessages::Log messages;
    MainWindow window;
    test::FixtureServer server;
    QStringList names;
};

TEST_F(LosslessListTest, EveryTitleIsListedCopiedAndExportedAsThePageHoldsIt) {
    for (const char* encoding : {"utf-8", "gbk"}) {
        SCOPED_TRACE(encoding);
        // The GB18030 page is read with the "gbk" encoding name in the definition.
        search(encoding,
               encoding == std::string("utf-8") ? "titles_utf8.html" : "titles_gb18030.html");
        // The model column must match the titles exactly and in page order.
        EXPECT_EQ(test::columnCells(list().rows(), kMagnetName), names);

        // Every row selected and its link copied: the title rides in the link.
        QTest::keyClick(&list(), Qt::Key_A, Qt::ControlModifier);
        menuItem("复制所选链接")->trigger();
        ASSERT_FALSE(shell.clipboard.isEmpty());
        // Each selected row gives "magnet:?dn=" plus its title, one per line: titles a and b give
        // "magnet:?dn=a\nmagnet:?dn=b".
        EXPECT_EQ(shell.clipboard.last(), "magnet:?dn=" + names.join("\nmagnet:?dn="));

        // A fresh folder per encoding; the faked save dialog answers with rows.json inside it.
        const test::TempDir dir;
        shell.saveAs = u(dir.path() + "/rows.json");
        menuItem("导出列表…")->trigger();
        // The export is read as one JSON object per line, and each line's 文件名 field must be the
        // row's title.
        const QList<QByteArray> lines =
            QByteArray::fromStdString(test::readWholeFile(dir.path() + "/rows.json").value_or(""))
                .trimmed()
                .split('\n');
        QStringList exported;
        for (const QByteArray& line : lines)
            exported << QJsonDocument::fromJson(line).object().value(u("文件名")).toString();
        EXPECT_EQ(exported, names);

        // The filter finds the Korean row by its own word and the full-width one by
        // its ASCII letters; ordering by name keeps every character.
        typeFilter(u("기생충"));
        EXPECT_EQ(shownNames(), QStringList{names[0]});
        typeFilter(u("abc１２３"));
        EXPECT_EQ(shownNames(), QStringList{names[4]});
        // Clearing the filter shows every row again.
        typeFilter({});
        EXPECT_EQ(shownNames().size(), names.size());
    }
    // Neither run may have raised a message box.
    EXPECT_TRUE(messages.shown.isEmpty());
}

}  // namespace
}  // namespace orvanix
