#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

#include "app/gui/event_map.h"
#include "app/gui/main_window.h"
#include "app/gui/page_switch.h"
#include "base/gui/qstring_text.h"
#include "base/settings.h"
#include "search/tab_settings.h"

namespace orvanix {

// Every remembered control writes its value the moment it changes. A combo
// writes only when the user picks an item (activated): a selection the program
// makes, as at start-up, writes nothing.
void attachSettings(MainWindow& window, ProcessState&) {
    SearchPages& pages = window.searchPages();
    for (const TabSetting& entry : keywordTabSettings()) {
        QLineEdit* box = pages[entry.tab].keywordBox;
        const SettingKey setting = entry.setting;
        QObject::connect(box, &QLineEdit::textChanged, box,
                         [setting](const QString& text) { writeSetting(setting, toText(text)); });
    }
    for (const TabSetting& entry : comboTabSettings()) {
        QComboBox* combo = pages[entry.tab].combo(entry.combo);
        const SettingKey setting = entry.setting;
        QObject::connect(combo, &QComboBox::activated, combo,
                         [setting](int index) { writeSettingIndex(setting, index); });
    }
    QObject::connect(&window.tabs(), &QTabWidget::currentChanged, &window,
                     [&window](int page) { handlePageSwitch(window, page); });
}

}  // namespace orvanix
