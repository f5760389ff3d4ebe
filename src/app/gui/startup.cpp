#include "app/gui/startup.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <future>

#include "app/gui/main_window.h"
#include "app/gui/skin_style.h"
#include "app/gui/startup_restore.h"
#include "app/gui/version_check_worker.h"
#include "base/file_locations.h"
#include "base/process_state.h"
#include "base/settings.h"
#include "base/settings_conversion.h"

namespace orvanix {

void runCreatedHandler(MainWindow& window, ProcessState& state) {
    state.settingsPath = fileLocations().settingsFile();

    // The skin index S gives skin number S + 1.
    const int skin = toNumber(readSetting(setting::kSkin));
    applySkin(static_cast<long long>(skin) + 1);
    QComboBox* skinCombo = &window.skinCombo();
    {
        const QSignalBlocker quiet(skinCombo);
        skinCombo->setCurrentIndex(restoredComboIndex(skin, skinCombo->count()));
    }

    // The start-up lock is part of the process state. The restore shows the tray
    // icon and the window; without a thread for it, the window shows now. The
    // version check follows the restore, so it never keeps the window back.
    std::promise<void> restored;
    std::shared_future<void> restoreDone = restored.get_future().share();
    if (!startStartupRestore(window, state, std::move(restored))) {
        window.showTrayIcon();
        window.show();
    }
    startVersionCheck(window, state, std::move(restoreDone));
}

void runExitRoutine(ProcessState& state) {
    state.settingsPath.clear();
    state.dbDirectory.clear();
}

}  // namespace orvanix
