/*
 * Registers a failure handler that queues each notice to the application object's thread, where it
 * picks the window's message box or standard error.
 */
#include "app/gui/failed_write_notice.h"

#include <QCoreApplication>
#include <QPointer>

#include "app/gui/app_services.h"
#include "app/gui/main_window.h"

namespace orvanix {

QString failedWriteMessage(const FailedWrite& failure) {
    return QStringLiteral("无法写入文件：\n%1\n原因：%2\n本次运行中的更改可能不会保留。")
        .arg(QString::fromStdString(failure.path), QString::fromStdString(failure.reason));
}

void attachFailedWriteNotice(MainWindow& window) {
    // Guarded, so a notice that runs after the window is destroyed sees null instead of a dangling
    // window.
    const QPointer<MainWindow> target(&window);
    setFailedWriteNotice([target](const FailedWrite& failure) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [target, failure] {
                if (target) {
                    appServices(*target).messages().inform(kFailedWriteTitle,
                                                           failedWriteMessage(failure));
                } else {
                    printFailedWrite(failure);
                }
            },
            Qt::QueuedConnection);
    });
}

}  // namespace orvanix
