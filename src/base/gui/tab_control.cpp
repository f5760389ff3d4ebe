/*
 * Keeps each page's controls at the rectangles the design gives in tab-control coordinates.
 * placeByDesign stores a control's rectangle as a dynamic property and places it once; every
 * resize or show then re-applies each stored rectangle, shifted by where the pages start.
 */
#include "base/gui/tab_control.h"

#include <QVariant>

namespace orvanix {

namespace {
constexpr const char* kDesignProperty = "designRect";
}

TabControl::TabControl(QWidget* parent) : QTabWidget(parent) {}

QRect TabControl::designRect(const QWidget* control) {
    return control->property(kDesignProperty).toRect();
}

void TabControl::placeByDesign(QWidget* control, QRect design) {
    control->setProperty(kDesignProperty, design);
    control->setGeometry(design);
}

void TabControl::resizeEvent(QResizeEvent* event) {
    QTabWidget::resizeEvent(event);
    applyDesign();
}

void TabControl::showEvent(QShowEvent* event) {
    QTabWidget::showEvent(event);
    applyDesign();
}

void TabControl::applyDesign() {
    if (!currentWidget()) return;
    // Pages share one area; the current page's offset holds for all of them.
    const QPoint offset = currentWidget()->mapTo(this, QPoint(0, 0));
    for (int i = 0; i < count(); ++i) {
        QWidget* page = widget(i);
        for (QObject* child : page->children()) {
            auto* control = qobject_cast<QWidget*>(child);
            if (!control) continue;
            const QVariant design = control->property(kDesignProperty);
            // Only direct children of a page move, and those without the property keep their
            // geometry. Example: a design top of 40 with pages starting at y=25 lands at y=15 on
            // the page.
            if (design.isValid()) control->setGeometry(design.toRect().translated(-offset));
        }
    }
}

}  // namespace orvanix
