#pragma once

#include <QString>

namespace orvanix {

class Endpoints;
struct SearchPage;
class WindowPort;

// The address of the Baidu netdisk home page that "在线观看|…" opens.
QString netdiskHomeAddress(const Endpoints& table);

// The share-home page of the user a share link names: "http://", the netdisk
// host, "/share/home?uk=" and the text between "uk=" and the next "&" of the link
// (empty when either is missing).
QString sharerHomeAddress(const Endpoints& table, const QString& link);

// The property an item carries once its action is connected: the RowAction, as int.
inline constexpr const char* kRowActionProperty = "rowAction";

// Connects every item of the page's list menu, as its builder handed them back,
// to its action.
void attachRowMenu(WindowPort& window, const SearchPage& page);

}  // namespace orvanix
