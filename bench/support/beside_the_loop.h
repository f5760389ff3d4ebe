#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>

#include <atomic>
#include <thread>

namespace orvanix {

// Runs `work` on a thread of its own, as a search worker, while this thread
// serves the GUI requests it makes; returns once the work is done and the view
// has caught up, as the user sees it.
template <typename Work>
void runBesideTheLoop(Work work) {
    std::atomic<bool> done{false};
    std::thread worker([&] {
        work();
        done = true;
        // Wakes the loop below, which otherwise sleeps until its next timer.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
    });
    QEventLoop loop;
    while (!done) loop.processEvents(QEventLoop::WaitForMoreEvents);
    worker.join();
    QCoreApplication::processEvents();
}

}  // namespace orvanix
