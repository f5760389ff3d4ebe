#include "sources/added_columns.h"

namespace orvanix {

namespace {

// The magnet tab: 序号, 文件名, 文件大小, 收录时间, 磁链, then these.
constexpr AddedColumn kMagnet[] = {
    {"来源", 5},
    {"做种", 6},
    {"下载数", 7},
};
// The share tab: 序号, 文件名, 文件大小, 收录时间, 网盘链接, then the source.
constexpr AddedColumn kShare[] = {
    {"来源", 5},
};

}  // namespace

std::span<const AddedColumn> addedColumns(SourceTab tab) {
    switch (tab) {
        case SourceTab::magnet:
            return kMagnet;
        case SourceTab::share:
            return kShare;
        case SourceTab::netdisk:
        case SourceTab::goods:
            break;
    }
    return {};
}

}  // namespace orvanix
