// Qt's own texts in the program's language: the export's file dialog, message box
// buttons and a text box's edit menu, as the real program shows them (offscreen).
#include <gtest/gtest.h>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/gui/main_window.h"
#include "app/gui/qt_translations.h"
#include "search/gui/list_filter_bar.h"
#include "search/gui/search_tab_widgets.h"
#include "search/search_tabs.h"
#include "support/temp_dir.h"
#include "window_controls.h"

namespace orvanix {
namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// Runs `look` on the first modal dialog or popup that opens, from the event loop
// that runs it (the dialog is modal, so the test waits in its exec()).
void whenOpen(std::function<void(QWidget&)> look) {
    // The timer is parented to qApp, not to the test, and polls every 10 ms. The dialog only
    // appears inside exec(), after the caller is already blocked in it.
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, look] {
        QWidget* open = QApplication::activeModalWidget();
        if (!open) open = QApplication::activePopupWidget();
        // Ticks that find no widget, or one not yet visible, do nothing, so look only ever sees a
        // dialog that is on screen.
        if (!open || !open->isVisible()) return;
        // The timer stops before look runs, so a look that spins the event loop or opens another
        // window cannot fire it a second time.
        poll->stop();
        poll->deleteLater();
        look(*open);
    });
    poll->start(10);
}

// Only labels and push buttons are gathered, which is enough to find the dialog's captions and its
// button names.
QStringList texts(const QWidget& dialog) {
    QStringList all;
    for (const auto* label : dialog.findChildren<QLabel*>()) all.append(label->text());
    for (const auto* button : dialog.findChildren<QPushButton*>()) all.append(button->text());
    return all;
}

class QtLanguageTest : public testing::Test {
protected:
    // Every test in this fixture installs Qt's translations before it builds any widget; if the
    // install returns false, the test fails but still runs.
    QtLanguageTest() { EXPECT_TRUE(installQtTranslations()); }
};

// A locale that is not Chinese falls back to Simplified (zh_CN). Among Chinese locales, zh_SG maps
// to Simplified and zh_TW and zh_HK to Traditional; zh_Hant_CN also maps to zh_TW, because its
// Hant script outweighs its CN country.
TEST(QtTextLanguage, ChineseOfTheUsersScriptElseSimplified) {
    const std::pair<const char*, const char*> cases[] = {
        {"C", "zh_CN"},     {"en_US", "zh_CN"}, {"de_DE", "zh_CN"}, {"zh_CN", "zh_CN"},
        {"zh_SG", "zh_CN"}, {"zh_TW", "zh_TW"}, {"zh_HK", "zh_TW"}, {"zh_Hant_CN", "zh_TW"},
    };
    for (const auto& [user, shown] : cases) {
        EXPECT_EQ(qtTextLanguage(QLocale(QString::fromLatin1(user))).name(),
                  QString::fromLatin1(shown))
            << user;
    }
}

TEST_F(QtLanguageTest, ExportFileDialogSpeaksChineseAndOpensInTheDocumentsFolder) {
    DesktopShell shell;
    QString folder;
    QStringList shown;
    whenOpen([&](QWidget& open) {
        auto* dialog = qobject_cast<QFileDialog*>(&open);
        ASSERT_NE(dialog, nullptr);
        // A native dialog would have no Qt child widgets for texts() to read, so the check needs
        // Qt's own dialog.
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
        folder = dialog->directory().absolutePath();
        shown = texts(*dialog);
        dialog->reject();
    });
    EXPECT_EQ(shell.saveFileName(u("导出列表"), u("CSV 表格 (*.csv)")), QString());

    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The expected folder follows the same fallback as the dialog: the documents folder, or the
    // home folder when documents does not exist.
    if (!QDir(documents).exists()) documents = QDir::homePath();
    EXPECT_EQ(folder, QDir(documents).absolutePath());
    const QString all = shown.join(QLatin1Char('|'));
    for (const char* chinese : {"保存", "取消", "文件名"}) {
        EXPECT_TRUE(all.contains(u(chinese))) << chinese << " not in " << all.toStdString();
    }
    // If English labels appeared beside the Chinese ones, the translation would only be partly
    // applied; this loop rules that out.
    for (const char* english : {"Look in", "File name", "Files of type", "Save", "Cancel"}) {
        EXPECT_FALSE(all.contains(QLatin1String(english)))
            << english << " in " << all.toStdString();
    }
}

TEST_F(QtLanguageTest, ExportFileDialogOpensWhereTheLastFileWasPicked) {
    test::TempDir dir;
    const QString picked = QString::fromStdString(dir.file("rows.csv"));
    DesktopShell shell;
    whenOpen([&](QWidget& open) {
        // The cast is unchecked here because the previous test already showed that this dialog is
        // a QFileDialog.
        auto& dialog = static_cast<QFileDialog&>(open);
        // As a user does: the whole path typed into the name box, then Enter.
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // Without a name box there is nothing to accept, so the dialog is rejected; otherwise its
        // exec() would never return.
        if (!name) {
            ADD_FAILURE() << "the file dialog has no name box";
            dialog.reject();
            return;
        }
        name->setText(picked);
        QTest::keyClick(name, Qt::Key_Return);
    });
    // Pressing Enter accepts the typed full path, which saveFileName returns and whose folder it
    // remembers.
    EXPECT_EQ(shell.saveFileName(u("导出列表"), u("CSV 表格 (*.csv)")), picked);

    QString folder;
    whenOpen([&](QWidget& open) {
        auto& dialog = static_cast<QFileDialog&>(open);
        folder = dialog.directory().absolutePath();
        dialog.reject();
    });
    // A cancelled dialog leaves the remembered folder as it was.
    EXPECT_EQ(shell.saveFileName(u("导出列表"), QString()), QString());
    // The second dialog opens in the folder of the file picked before, not in the documents
    // folder.
    EXPECT_EQ(folder, QString::fromStdString(dir.path()));
    EXPECT_EQ(shell.saveFolder(), QString::fromStdString(dir.path()));
}

TEST_F(QtLanguageTest, MessageBoxButtonsSpeakChinese) {
    QMessageBox box(QMessageBox::Question, u("导出列表"), u("?"),
                    QMessageBox::Save | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No);
    const std::pair<QMessageBox::StandardButton, const char*> buttons[] = {
        {QMessageBox::Save, "保存"},
        {QMessageBox::Cancel, "取消"},
        {QMessageBox::Yes, "是"},
        {QMessageBox::No, "否"},
    };
    for (const auto& [button, chinese] : buttons) {
        // contains() is used rather than an exact match, so added characters such as a mnemonic do
        // not fail the check.
        EXPECT_TRUE(box.button(button)->text().contains(u(chinese)))
            << box.button(button)->text().toStdString();
    }
}

TEST_F(QtLanguageTest, TextBoxEditMenuSpeaksChinese) {
    // The window is shown so that the filter box has real screen geometry for mapToGlobal.
    MainWindow window;
    window.show();
    QLineEdit& box = findReportList(window, u(tabWidgets(kMagnetTab).controls.resultList))
                         .filterBar()
                         .filterBox();
    QStringList items;
    whenOpen([&](QWidget& open) {
        for (const QAction* action : open.actions()) {
            if (!action->isSeparator()) items.append(action->text());
        }
        // Closing the popup ends its exec(), which lets the sendEvent call return.
        open.close();
    });
    // The right click's own path: the box builds its menu and pops it up.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), box.mapToGlobal(QPoint(5, 5)));
    // sendEvent runs the menu synchronously: its items are read by the poll timer during this
    // call, so the wait that follows usually returns at once.
    QApplication::sendEvent(&box, &click);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !items.isEmpty(); }, 2000));

    const QString all = items.join(QLatin1Char('|'));
    for (const char* chinese : {"撤消", "复制", "粘贴", "全选"}) {
        EXPECT_TRUE(all.contains(u(chinese))) << chinese << " not in " << all.toStdString();
    }
    for (const char* english : {"Undo", "Copy", "Paste", "Select All"}) {
        EXPECT_FALSE(all.contains(QLatin1String(english)))
            << english << " in " << all.toStdString();
    }
}

}  // namespace
}  // namespace orvanix
