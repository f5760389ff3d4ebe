/*
 * Carries out the process port on the real system by starting a detached program or ending at
 * once.
 */
#include "app/gui/desktop_process.h"

#include <QProcess>
#include <QStringList>
#include <cstdlib>

namespace orvanix {

bool DesktopProcess::startDetached(const RunnerCommand& command, const std::string& directory) {
    QStringList arguments;
    for (const std::string& argument : command.arguments) {
        arguments.append(QString::fromStdString(argument));
    }
    return QProcess::startDetached(QString::fromStdString(command.program), arguments,
                                   QString::fromStdString(directory));
}

void DesktopProcess::endNow() {
    // Ends with status 0 without running atexit handlers or static destructors.
    std::_Exit(0);
}

}  // namespace orvanix
