#pragma once

#include <string_view>

// The sections and keys of config.ini, as the program's text (UTF-8; the file holds them as
// GB18030), and the controls whose values they keep.
namespace orvanix {

struct SettingKey {
    std::string_view section;
    std::string_view key;
};

namespace setting {

// Sections.
inline constexpr std::string_view kGlobal = "全局";
inline constexpr std::string_view kNetdisk = "Orvan网盘搜索";
inline constexpr std::string_view kMagnet = "大片搜索";
inline constexpr std::string_view kShare = "百度网盘搜索";
inline constexpr std::string_view kShopping = "购物";

// Keys.
inline constexpr std::string_view kSkinKey = "皮肤";
inline constexpr std::string_view kPageKey = "选择夹";
inline constexpr std::string_view kKeywordKey = "搜索内容";
inline constexpr std::string_view kCountKey = "搜索数量";
inline constexpr std::string_view kModeKey = "模式";

inline constexpr SettingKey kSkin{kGlobal, kSkinKey};
inline constexpr SettingKey kPage{kGlobal, kPageKey};

}  // namespace setting

// A control (by its objectName, UTF-8) and the setting that keeps its value.
struct ControlSetting {
    const char* control;
    SettingKey setting;
};

}  // namespace orvanix
