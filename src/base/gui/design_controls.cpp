/*
 * Creates the window's pages and controls. designPage marks each page with a property, so that
 * place, in the header, positions that page's controls in the tab control's design coordinates.
 * The helpers turn UTF-8 captions into Qt strings and name controls for screen readers.
 */
#include "base/gui/design_controls.h"

#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVariant>

namespace orvanix {

namespace {

constexpr const char* kTabPage = "tabPage";

}  // namespace

QWidget* designPage(QTabWidget& tabs, const char* title) {
    auto* widget = new QWidget(&tabs);
    // The count is read before the tab is added, so the first page is "page0".
    widget->setObjectName(QStringLiteral("page%1").arg(tabs.count()));
    widget->setProperty(kTabPage, true);
    tabs.addTab(widget, QString::fromUtf8(title));
    return widget;
}

bool isDesignPage(const QWidget* parent) {
    return parent->property(kTabPage).toBool();
}

QLabel* label(QWidget* parent, const char* name, const char* text, int x, int y, int w, int h) {
    auto* widget = place<QLabel>(parent, name, x, y, w, h);
    widget->setText(QString::fromUtf8(text));
    return widget;
}

QComboBox* combo(QWidget* parent, const char* name, const QStringList& texts, int x, int y, int w,
                 int h) {
    auto* widget = place<QComboBox>(parent, name, x, y, w, h);
    widget->addItems(texts);
    return widget;
}

QPushButton* button(QWidget* parent, const char* name, const char* text, int x, int y, int w,
                    int h) {
    auto* widget = place<QPushButton>(parent, name, x, y, w, h);
    widget->setText(QString::fromUtf8(text));
    return widget;
}

QMenu* popupMenu(QWidget* owner, const char* caption) {
    // Parented to owner, so the menu is deleted along with it.
    auto* menu = new QMenu(owner);
    menu->setObjectName(QString::fromUtf8(caption));
    menu->setTitle(QString::fromUtf8(caption));
    return menu;
}

QStringList texts(std::initializer_list<const char*> utf8) {
    QStringList list;
    for (const char* text : utf8) list.append(QString::fromUtf8(text));
    return list;
}

void setAccessibleCaption(QWidget& widget, const char* caption) {
    QString name = QString::fromUtf8(caption).trimmed();
    while (name.endsWith(QLatin1Char(':')) || name.endsWith(QChar(0xFF1A))) name.chop(1);
    widget.setAccessibleName(name);
}

}  // namespace orvanix
