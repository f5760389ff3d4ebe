#include "app/gui/startup_restore.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTabWidget>
#include <mutex>
#include <system_error>
#include <thread>

#include "app/gui/main_window.h"
#include "app/gui/page_switch.h"
#include "base/file_locations.h"
#include "base/gui/gui_call.h"
#include "base/gui/qstring_text.h"
#include "base/process_state.h"
#include "base/settings.h"
#include "base/settings_conversion.h"
#include "search/gui/source_items.h"
#include "search/tab_settings.h"
#include "sources/source_catalog.h"

namespace orvanix {

int restoredComboIndex(int stored, int count) {
    if (stored < 0) return -1;
    return stored < count ? stored : count - 1;
}

void runStartupRestore(MainWindow& window, ProcessState& state) {
    std::lock_guard lock(state.startupLock);
    state.dbDirectory = fileLocations().dbFolder();

    // The pages' controls are made with the window and never replaced: this worker
    // may take their addresses, and changes them on the GUI thread.
    SearchPages& pages = window.searchPages();
    for (const TabSetting& box : keywordTabSettings()) {
        const QString keyword = fromText(readSetting(box.setting));
        callOnGui(&window, [&] { pages[box.tab].keywordBox->setText(keyword); });
    }

    // The sources users added are mode items before the stored indices are set.
    // Their files are read here, on this worker, not on the GUI thread.
    addSourceItems(pages, *sourceCatalog());

    for (const TabSetting& entry : comboTabSettings()) {
        const int stored = toNumber(readSetting(entry.setting));
        callOnGui(&window, [&] {
            QComboBox* combo = pages[entry.tab].combo(entry.combo);
            const QSignalBlocker quiet(combo);
            combo->setCurrentIndex(restoredComboIndex(stored, combo->count()));
        });
    }

    // The tab control keeps its page for an index it does not have; the
    // handling then runs for whichever page is current.
    const int storedPage = toInteger(readSetting(setting::kPage));
    const int page = callOnGui(&window, [&] {
        QTabWidget& tabs = window.tabs();
        const QSignalBlocker quiet(&tabs);
        tabs.setCurrentIndex(storedPage);
        return tabs.currentIndex();
    });
    handlePageSwitch(window, page);

    callOnGui(&window, [&] {
        window.showTrayIcon();
        window.show();
    });
}

bool startStartupRestore(MainWindow& window, ProcessState& state, std::promise<void> done) {
    try {
        std::thread([&window, &state, done = std::move(done)]() mutable {
            runStartupRestore(window, state);
            done.set_value();
        }).detach();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

}  // namespace orvanix
