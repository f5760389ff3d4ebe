#pragma once

#include <QStringList>

class QAction;
class QMenu;

namespace orvanix {

class ReportList;
class WindowPort;

// The links of the selected rows of a list (the current row when none is
// selected), in the list's order, empty cells left out.
QStringList linksToSend(ReportList& list, int linkColumn);

// "发送到下载器": hands the links to the [downloader] of endpoints.ini on a
// detached worker; the status text says what happened and its tooltip lists each
// link's result. Without a downloader the status text says where to set one.
// Returns at once; the window stays usable and may close meanwhile.
void sendToDownloader(WindowPort& window, const QStringList& links);

// "下载" on an http(s) link (a torrent file, or an indexer's download address):
// with a [downloader] it is sent there; without one the torrent is fetched on a
// worker, saved in `folder` as INFOHASH.torrent and handed to the desktop's
// handler (a redirect to a magnet link goes to the handler as that link).
void downloadTorrentLink(WindowPort& window, const QString& link, const QString& folder);

// Greys the menu item when no [downloader] is set (its tooltip then says where
// to set one), each time its menu opens, so an edit of endpoints.ini counts
// without a restart.
void keepSendItemCurrent(WindowPort& window, QAction& item, const QMenu& menu);

}  // namespace orvanix
