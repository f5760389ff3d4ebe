// Every caption of the real window shows whole: each label, button and check box
// on every page is at least as large as its size hint, in the skin the program
// starts with. ctest runs this once more per QT_SCALE_FACTOR (1.25, 1.5, 2), each
// in a process of its own, as the factor is read when the application starts.
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QTest>

#include "app/gui/main_window.h"
#include "app/gui/skin_style.h"

namespace orvanix {
namespace {

class Unclipped : public testing::Test {
protected:
    ~Unclipped() override {
        qApp->setStyleSheet(sheetBefore);
        QApplication::setPalette(paletteBefore);
        QApplication::setFont(fontBefore);
    }
    const QString sheetBefore = qApp->styleSheet();
    const QPalette paletteBefore = QApplication::palette();
    const QFont fontBefore = QApplication::font();
};

// The text a control shows, or nothing for one that shows no text.
QString caption(const QWidget& control) {
    if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        return label->pixmap().isNull() ? label->text() : QString();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control)) return button->text();
    return {};
}

// "NAME "TEXT": WxH, needs WxH" for each shown control smaller than its size hint.
QStringList clipped(const QWidget& root) {
    QStringList found;
    for (const QWidget* control : root.findChildren<QWidget*>()) {
        if (!control->isVisible()) continue;
        const QString text = caption(*control);
        if (text.isEmpty()) continue;
        const QSize hint = control->sizeHint();
        if (control->width() >= hint.width() && control->height() >= hint.height()) continue;
        found << QStringLiteral("%1 \"%2\": %3x%4, needs %5x%6")
                     .arg(control->objectName(), text)
                     .arg(control->width())
                     .arg(control->height())
                     .arg(hint.width())
                     .arg(hint.height());
    }
    return found;
}

TEST_F(Unclipped, EveryCaptionOnEveryPageShowsWhole) {
    // In the program's order: the window is made, then the stored skin is applied.
    MainWindow window;
    ASSERT_TRUE(applySkin(1));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"));
    for (int page = 0; page < window.tabs().count(); ++page) {
        window.tabs().setCurrentIndex(page);
        QApplication::processEvents();
        EXPECT_EQ(clipped(window), QStringList())
            << "page " << page << " at scale " << scale.toStdString() << ":\n"
            << clipped(window).join(QLatin1Char('\n')).toStdString();
    }
}

}  // namespace
}  // namespace orvanix
