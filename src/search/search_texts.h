#pragma once

#include <string_view>

// Texts that the searches show.
namespace orvanix::search_text {

inline constexpr std::string_view kSearching = "正在搜索中。。。。";
inline constexpr std::string_view kFinished = "搜索完成";
inline constexpr std::string_view kStopped = "搜索已停止";

}  // namespace orvanix::search_text
