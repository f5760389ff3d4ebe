#include "base/settings.h"

#include "base/ini_file.h"
#include "base/process_state.h"
#include "base/text_encoding.h"

namespace orvanix {

// config.ini is GB18030, as it has always been; names and values are converted here.
std::string readSetting(SettingKey setting) {
    return gb18030ToUtf8(readIniValue(processState().settingsPath, utf8ToGb18030(setting.section),
                                      utf8ToGb18030(setting.key)));
}

bool writeSetting(SettingKey setting, std::string_view value) {
    return writeIniValue(processState().settingsPath, utf8ToGb18030(setting.section),
                         utf8ToGb18030(setting.key), utf8ToGb18030(value));
}

bool writeSettingIndex(SettingKey setting, int index) {
    return writeSetting(setting, std::to_string(index));
}

}  // namespace orvanix
