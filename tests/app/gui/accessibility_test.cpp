// What a screen reader finds in the real window (offscreen): the filter strip as
// controls of their own above each list, and a name for every control, read
// through Qt's accessibility interfaces as the AT-SPI bridge reads them.
#include <gtest/gtest.h>
#include <QAccessible>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <algorithm>

#include "app/gui/main_window.h"
#include "search/gui/list_filter_bar.h"
#include "search/gui/report_panel.h"
#include "search/gui/search_tab_widgets.h"
#include "search/search_tabs.h"
#include "window_controls.h"

namespace orvanix {
namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

struct Found {
    QAccessible::Role role;
    QString name;
    QString label;  // the caption of the label that names it ("labelled by"), colon cut
    QString description;
};

QString labelOf(QAccessibleInterface* face) {
    for (const auto& [other, relation] : face->relations(QAccessible::Label)) {
        QString caption = other->text(QAccessible::Name);
        while (caption.endsWith(QLatin1Char(':')) || caption.endsWith(QChar(0xFF1A)))
            caption.chop(1);
        return caption;
    }
    return {};
}

// Every accessible object below `root`, as a tool on the bus walks them.
void walk(QAccessibleInterface* root, std::vector<Found>& found, int depth = 0) {
    if (!root || depth > 40) return;
    found.push_back({root->role(), root->text(QAccessible::Name), labelOf(root),
                     root->text(QAccessible::Description)});
    // A list's cells are many and say nothing of the controls.
    if (root->role() == QAccessible::Table) return;
    for (int i = 0; i < root->childCount(); ++i) walk(root->child(i), found, depth + 1);
}

class AccessibilityTest : public testing::Test {
protected:
    AccessibilityTest() {
        window.show();
        window.activateWindow();
    }
    std::vector<Found> tree() {
        std::vector<Found> found;
        walk(QAccessible::queryAccessibleInterface(&window), found);
        return found;
    }
    static int count(const std::vector<Found>& found, QAccessible::Role role, const QString& name) {
        return static_cast<int>(std::count_if(found.begin(), found.end(), [&](const Found& f) {
            return f.role == role && (f.name == name || f.label == name);
        }));
    }

    MainWindow window;
};

TEST_F(AccessibilityTest, TheStripSitsAboveEachListInTheListsRectangle) {
    for (int tab = 0; tab < kSearchTabs; ++tab) {
        SCOPED_TRACE(tab);
        window.tabs().setCurrentIndex(tab);
        ReportList& list = findReportList(window, u(tabWidgets(tab).controls.resultList));
        ListFilterBar& bar = list.filterBar();
        QWidget* panel = list.parentWidget();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->objectName(), ReportPanel::nameFor(list.objectName()));
        EXPECT_EQ(bar.parentWidget(), panel);
        EXPECT_FALSE(list.isAncestorOf(&bar));
        // The strip on top, the list below it, together the whole panel.
        EXPECT_EQ(bar.geometry().top(), 0);
        EXPECT_EQ(bar.width(), panel->width());
        EXPECT_EQ(list.geometry().top(), bar.geometry().bottom() + 1);
        EXPECT_EQ(list.geometry().bottom(), panel->rect().bottom());
        EXPECT_EQ(list.width(), panel->width());
        // Nothing of the header hides under the strip any more.
        EXPECT_GE(list.horizontalHeader()->height(), list.horizontalHeader()->sizeHint().height());
    }
}

TEST_F(AccessibilityTest, EverySearchPageShowsItsStripToAssistiveTools) {
    // Every page's strip is in the tree whichever page is shown, as tab pages are.
    const auto found = tree();
    EXPECT_EQ(count(found, QAccessible::EditableText, u("筛选")), kSearchTabs);
    EXPECT_EQ(count(found, QAccessible::CheckBox, u("合并重复")), kSearchTabs);
    EXPECT_EQ(count(found, QAccessible::StaticText, u("显示 0 / 0")), kSearchTabs);
    EXPECT_EQ(count(found, QAccessible::Table, u("搜索结果")), kSearchTabs);
    for (const Found& f : found) {
        if (f.role == QAccessible::Table) {
            EXPECT_FALSE(f.description.isEmpty());
        }
    }
}

TEST_F(AccessibilityTest, ControlsAreNamedByTheirCaptions) {
    // A combo box's own name on Linux is its current item; its label names it.
    const std::pair<QAccessible::Role, const char*> named[] = {
        {QAccessible::ComboBox, "皮肤一"},
        {QAccessible::EditableText, "关键字"},
        {QAccessible::ComboBox, "模式"},
        {QAccessible::ComboBox, "搜索数量"},
        {QAccessible::ComboBox, "每个网盘检索条目"},
        {QAccessible::ComboBox, "商品数"},
        {QAccessible::List, "网盘列表"},
        {QAccessible::CheckBox, "全选"},
        {QAccessible::Button, "开始搜索"},
        {QAccessible::Button, "停止"},
        {QAccessible::Button, "删除"},
        {QAccessible::Button, "添加"},
        {QAccessible::ProgressBar, "搜索进度"},
    };
    window.statusBar().showProgress(1, 4);
    const auto found = tree();
    for (const auto& [role, name] : named) {
        EXPECT_GE(count(found, role, u(name)), 1) << name;
    }
    EXPECT_EQ(count(found, QAccessible::EditableText, u("关键字")), kSearchTabs);
    EXPECT_EQ(findControl<QWidget>(window, u("组合框_皮肤"))->accessibleName(), u("皮肤"));
}

// Whatever takes the keyboard's focus has a name to be called by.
TEST_F(AccessibilityTest, EveryControlThatTakesFocusHasAName) {
    for (int tab = 0; tab < window.tabs().count(); ++tab) {
        window.tabs().setCurrentIndex(tab);
        for (QWidget* control : window.findChildren<QWidget*>()) {
            if (!control->isVisible() || control->focusPolicy() == Qt::NoFocus) continue;
            // The parts of a compound control are named by it.
            if (control->focusProxy()) continue;
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
            ASSERT_NE(face, nullptr);
            EXPECT_FALSE(face->text(QAccessible::Name).trimmed().isEmpty())
                << control->objectName().toStdString() << " " << control->metaObject()->className();
        }
    }
}

}  // namespace
}  // namespace orvanix
