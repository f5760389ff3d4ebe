#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "app/gui/event_map.h"
#include "app/gui/failed_write_notice.h"
#include "app/gui/feedback_page.h"
#include "app/gui/former_window_close.h"
#include "app/gui/main_window.h"
#include "app/gui/qt_translations.h"
#include "app/gui/startup.h"
#include "base/file_locations.h"
#include "base/heap_tuning.h"
#include "base/process_state.h"

int main(int argc, char** argv) {
    using namespace orvanix;
    keepPageMemory();
    ProcessState& state = processState();
    platformStartup(state);

    prepareFeedbackPageAtStart(state);
    QApplication app(argc, argv);
    // Qt's own dialogs and menus in the language of the program's captions.
    installQtTranslations();
    // The window may hide behind the tray icon; the program ends when it is closed.
    QApplication::setQuitOnLastWindowClosed(false);

    MainWindow window;
    closeOnFormerWindowClose(window);
    QObject::connect(&window, &MainWindow::closed, &app, &QApplication::quit);
    wireEventMap(window, state);
    // Decided before anything reads a file; a folder or table that cannot be made
    // is already told in the window.
    attachFailedWriteNotice(window);
    settleFileLocations(state.runDirectory);
    runCreatedHandler(window, state);
    const int status = QApplication::exec();
    runExitRoutine(state);

    // Detached workers may still be running: end the process without running
    // static destructors underneath them.
    std::fflush(nullptr);
    std::quick_exit(status);
}
