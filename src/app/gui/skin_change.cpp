#include <QComboBox>

#include "app/gui/app_services.h"
#include "app/gui/event_map.h"
#include "app/gui/main_window.h"
#include "app/restart.h"
#include "base/file_locations.h"
#include "base/process_state.h"
#include "base/settings.h"

namespace orvanix {

// Picking an item of 组合框_皮肤 stores its index and restarts the program, whose
// next start applies the skin. When the restart is not possible the program runs
// on in its present skin.
void attachSkinChange(MainWindow& window, ProcessState& state) {
    QComboBox* combo = &window.skinCombo();
    QObject::connect(combo, &QComboBox::activated, combo, [&window, &state](int index) {
        writeSettingIndex(setting::kSkin, index);
        restartProgram(state.runDirectory, fileLocations().restartFolders(), state.executableName,
                       appServices(window).process());
    });
}

}  // namespace orvanix
