/*
 * Drives the add-site dialog of the real window through its controls. The fixture writes a site
 * table holding one record and loads it; each test opens the dialog by button, menu item or
 * openAddSiteDialog, types into the two line edits, and then confirms, cancels or closes. It then
 * checks the table file, the reloaded list entries and the recorded message boxes. Because
 * dialog() only finds a visible dialog, waitUntilClosed can tell when the dialog is gone and then
 * waits for the list reload before the test reads the list.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base/settings.h"
#include "site_list_fixture.h"
#include "sites/centred_position.h"
#include "sites/gui/add_site_dialog.h"
#include "window_controls.h"

namespace orvanix::test {
namespace {

// Title and text joined by "|", the form in which FakeMessages records a box; a missing field must
// produce exactly this one entry.
const QString kIncomplete = u("信息：|-_-。sorry！ 信息不全!怎么能添加呢!");

class AddSiteDialogTest : public SiteListFixture {
protected:
    AddSiteDialogTest() {
        // Every test starts from a table whose only site is A at a.com, already loaded into the
        // list.
        makeTable({{"A", "a.com"}});
        load();
    }

    // A dialog that has closed but is still a child of the window is skipped, so nullptr means
    // none is shown.
    AddSiteDialog* dialog() {
        for (auto* open : window.findChildren<AddSiteDialog*>()) {
            if (open->isVisible()) return open;
        }
        return nullptr;
    }
    // Needs an open dialog, since dialog() is used without a check.
    QLineEdit* box(const char* name) { return dialog()->findChild<QLineEdit*>(u(name)); }
    void fill(const QString& name, const QString& address) {
        box("编辑框1")->setText(name);
        box("编辑框2")->setText(address);
    }
    void clickOk() {
        QTest::mouseClick(dialog()->findChild<QPushButton*>(u("按钮_确认添加")), Qt::LeftButton);
    }
    // The dialog has closed and the list has been reloaded.
    void waitUntilClosed() {
        // Polls for up to 2000 ms; an EXPECT rather than an ASSERT, so the reload is still waited
        // for after a timeout.
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog() == nullptr; }, 2000));
        waitForLoads();
    }
};

TEST_F(AddSiteDialogTest, OpensEmptyWithItsControls) {
    QTest::mouseClick(findControl<QPushButton>(window, u("按钮_添加2")), Qt::LeftButton);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->objectName(), u("添加窗口"));
    EXPECT_TRUE(dialog()->windowTitle().isEmpty());
    // 263 by 204 is also the size that the centring test passes to centredPosition.
    EXPECT_EQ(dialog()->size(), QSize(263, 204));
    EXPECT_TRUE(dialog()->isModal());

    // Name, geometry in dialog coordinates and expected text of each control; nullptr skips the
    // text check, because that label is checked line by line below.
    const std::tuple<const char*, QRect, const char*> controls[] = {
        {"透明标签1", {16, 24, 32, 24}, "名称:"},     {"编辑框1", {48, 24, 192, 32}, ""},
        {"透明标签2", {17, 64, 31, 28}, "网址"},      {"编辑框2", {48, 64, 192, 32}, ""},
        {"按钮_确认添加", {24, 112, 80, 32}, "确定"}, {"按钮_取消添加", {152, 112, 80, 32}, "取消"},
        {"透明标签3", {21, 146, 232, 48}, nullptr},
    };
    for (const auto& [name, rect, text] : controls) {
        SCOPED_TRACE(name);
        auto* control = dialog()->findChild<QWidget*>(u(name));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->geometry(), rect);
        if (!text) continue;
        // The cast picks the text getter that fits the control's type; a control of any other type
        // gets only its geometry checked.
        if (auto* label = qobject_cast<QLabel*>(control)) {
            EXPECT_EQ(label->text(), u(text));
        }
        if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            EXPECT_EQ(edit->text(), u(text));
        }
        if (auto* button = qobject_cast<QPushButton*>(control)) {
            EXPECT_EQ(button->text(), u(text));
        }
    }
    const QStringList rule =
        dialog()->findChild<QLabel*>(u("透明标签3"))->text().split(QLatin1Char('\n'));
    ASSERT_EQ(rule.size(), 3);
    EXPECT_EQ(rule[0], u("网址添加规则:"));
    EXPECT_TRUE(rule[2].contains(u("www.")) && rule[2].contains(u("http://")));
}

TEST_F(AddSiteDialogTest, OpensCentredOverTheMainWindowEvenOffScreen) {
    window.show();
    // At (-700, -300) the window lies partly off screen, yet the expected position is computed the
    // same way from its frame geometry.
    for (const QPoint at : {QPoint(50, 50), QPoint(-700, -300)}) {
        window.move(at);
        // Opened through the list's context menu this time, rather than the button.
        findMenuItem(window, u("选择框右键菜单"), u("添加项目"))->trigger();
        ASSERT_NE(dialog(), nullptr);
        const QRect owner = window.frameGeometry();
        const ScreenPoint expected =
            centredPosition(owner.x(), owner.y(), owner.width(), owner.height(), 263, 204);
        EXPECT_EQ(dialog()->pos(), QPoint(expected.x, expected.y));
        dialog()->close();
        waitUntilClosed();
    }
}

// Only empty text is refused; everything else is stored exactly as typed, and
// the new site appears last in the reloaded list.
TEST_F(AddSiteDialogTest, ConfirmAppendsExactlyAsTypedAndReloads) {
    // Marks the name A as checked, so the entries show which rows carry the mark.
    writeBytes(checked(), "A\r\n");
    // A lone space is not empty and is accepted; a repeated name is accepted as well.
    const std::pair<QString, QString> typed[] = {
        {u(" "), u("weiyun.com")},
        {u("微云"), u("http://www.weiyun.com")},
        {u("A"), u("a2.com")},  // a name that is already there
    };
    for (const auto& [name, address] : typed) {
        openAddSiteDialog(window.sitePanel());
        fill(name, address);
        clickOk();
        waitUntilClosed();
    }
    EXPECT_EQ(readSiteTable(table()), (std::vector<SiteRecord>{{"A", "a.com"},
                                                               {" ", "weiyun.com"},
                                                               {"微云", "http://www.weiyun.com"},
                                                               {"A", "a2.com"}}));
    // Both A rows show "[x]" because the checked file holds the name, not a row; the new names are
    // unmarked.
    EXPECT_EQ(entries(), (QStringList{"[x] A", " ", u("微云"), "[x] A"}));
    EXPECT_EQ(readSetting(setting::kPage), "0");
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(AddSiteDialogTest, MissingFieldIsRefusedAndTheDialogStays) {
    const std::string before = readBytes(table());
    // In each case at least one field is empty.
    const std::pair<const char*, const char*> cases[] = {{"", "a.com"}, {"X", ""}, {"", ""}};
    openAddSiteDialog(window.sitePanel());
    for (const auto& [name, address] : cases) {
        // Cleared before each click, so every click must add exactly one message.
        messages.shown.clear();
        fill(u(name), u(address));
        clickOk();
        EXPECT_EQ(messages.shown, QStringList{kIncomplete});
        ASSERT_NE(dialog(), nullptr);
        EXPECT_EQ(box("编辑框1")->text(), u(name));  // the texts stay
        EXPECT_EQ(box("编辑框2")->text(), u(address));
    }
    EXPECT_TRUE(readBytes(table()) == before);
}

TEST_F(AddSiteDialogTest, EnterInTheAddressBoxAddsOnlyWithBothTexts) {
    openAddSiteDialog(window.sitePanel());
    // With the name empty, Return in either box adds nothing and, unlike the OK button, shows no
    // message.
    fill(u(""), u("b.com"));
    QTest::keyClick(box("编辑框2"), Qt::Key_Return);
    QTest::keyClick(box("编辑框1"), Qt::Key_Return);
    EXPECT_TRUE(messages.shown.isEmpty());  // no message from Enter
    ASSERT_NE(dialog(), nullptr);

    fill(u("B"), u("b.com"));
    QTest::keyClick(box("编辑框1"), Qt::Key_Return);  // Enter in the name box means nothing
    ASSERT_NE(dialog(), nullptr);
    // Still only the first record A.
    EXPECT_EQ(readSiteTable(table()).size(), 1u);

    // Keypad Enter in the address box confirms once both texts are filled.
    QTest::keyClick(box("编辑框2"), Qt::Key_Enter);
    waitUntilClosed();
    EXPECT_EQ(readSiteTable(table()).back(), (SiteRecord{"B", "b.com"}));
    // No checked file was written in this test, so neither entry is marked.
    EXPECT_EQ(entries(), (QStringList{"A", "B"}));
}

TEST_F(AddSiteDialogTest, CancelAndCloseBoxWriteNothing) {
    const std::string before = readBytes(table());
    openAddSiteDialog(window.sitePanel());
    fill(u("C"), u("c.com"));
    QTest::mouseClick(dialog()->findChild<QPushButton*>(u("按钮_取消添加")), Qt::LeftButton);
    waitUntilClosed();

    openAddSiteDialog(window.sitePanel());
    // Starts empty even though the previous opening was filled.
    EXPECT_TRUE(box("编辑框1")->text().isEmpty());  // each opening starts empty
    fill(u("C"), u("c.com"));
    dialog()->close();
    waitUntilClosed();
    EXPECT_TRUE(readBytes(table()) == before);
}

TEST_F(AddSiteDialogTest, OnlyOneDialogAtATime) {
    AddSiteDialog& first = openAddSiteDialog(window.sitePanel());
    // A second call returns the dialog that is already open rather than a new one.
    EXPECT_EQ(&openAddSiteDialog(window.sitePanel()), &first);
}

TEST_F(AddSiteDialogTest, TableThatCannotBeWrittenStillClosesQuietly) {
    // Bytes that cannot be read as the table: confirming still closes with no message, the file
    // stays as it was, and the reload lists nothing.
    writeBytes(table(), "not a database");
    openAddSiteDialog(window.sitePanel());
    fill(u("D"), u("d.com"));
    clickOk();
    waitUntilClosed();
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(readBytes(table()), "not a database");
    EXPECT_TRUE(entries().isEmpty());
}

}  // namespace
}  // namespace orvanix::test
