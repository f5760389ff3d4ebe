/*
 * hold() turns the list's painting off and starts a single-shot timer whose timeout turns it on
 * again, giving one repaint.
 */
#include "search/gui/paint_throttle.h"

#include <QWidget>

namespace orvanix {

PaintThrottle::PaintThrottle(QWidget& list) : QObject(&list), list_(list) {
    setObjectName(QStringLiteral("paintThrottle"));
    timer_.setSingleShot(true);
    timer_.setInterval(kIntervalMs);
    connect(&timer_, &QTimer::timeout, this, [this] { list_.setUpdatesEnabled(true); });
}

void PaintThrottle::hold() {
    // A hold while the timer runs does not restart it, so painting resumes 40 ms after the first
    // hold, not the last.
    if (timer_.isActive()) return;
    list_.setUpdatesEnabled(false);
    timer_.start();
}

}  // namespace orvanix
