#include "search/gui/row_menu.h"

#include <QAction>
#include <QShortcut>
#include <QStandardPaths>

#include "base/gui/qstring_text.h"
#include "base/gui/shell_port.h"
#include "base/gui/window_port.h"
#include "search/gui/downloader_sending.h"
#include "search/gui/goods_preview.h"
#include "search/gui/link_opening.h"
#include "search/gui/list_export.h"
#include "search/gui/report_list.h"
#include "search/gui/search_pages.h"
#include "search/search_port.h"
#include "search/search_tabs.h"
#include "web/endpoints.h"
#include "web/text_cut.h"

namespace orvanix {

QString netdiskHomeAddress(const Endpoints& table) {
    return QString::fromStdString(endpointOrigin(table.host(Endpoint::netdisk))) +
           QStringLiteral("/");
}

QString sharerHomeAddress(const Endpoints& table, const QString& link) {
    const std::string user = textBetween(toText(link), "uk=", "&");
    return QString::fromStdString(endpointOrigin(table.host(Endpoint::netdisk))) +
           QStringLiteral("/share/home?uk=") + fromText(user);
}

namespace {

// What an item does, on the GUI thread, with the page's list.
void perform(WindowPort& window, const SearchPage& page, RowAction action) {
    const SearchTabInfo& tab = searchTab(page.tab);
    ReportList& list = *page.list;
    // The link cell of the selected row, read when the item is chosen; empty
    // without a selection.
    const QString link = list.rows().cell(list.currentRow(), tab.linkColumn);
    switch (action) {
        case RowAction::openLink:
            openCutLink(window.shell(), link);
            break;
        case RowAction::openGoods:
            if (page.preview) page.preview->hidePreview();
            openCutLink(window.shell(), link);
            break;
        case RowAction::downloadMagnet:
            // Only a magnet link goes to the desktop's magnet handler; an empty
            // cell or a cut that lost its link never does.
            if (link.startsWith(QStringLiteral("magnet:"), Qt::CaseSensitive)) {
                window.shell().open(link);
            } else if (link.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) ||
                       link.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive)) {
                // A torrent file (a Torznab row's link): fetched by the program.
                downloadTorrentLink(
                    window, link,
                    QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
            }
            break;
        case RowAction::sendToDownloader:
            sendToDownloader(window, linksToSend(list, tab.linkColumn));
            break;
        case RowAction::copyLink:
            window.shell().setClipboardText(link);
            break;
        case RowAction::watchOnline:
            window.shell().setClipboardText(link);
            window.shell().open(netdiskHomeAddress(endpoints()));
            break;
        case RowAction::openSharerHome:
            window.shell().open(sharerHomeAddress(endpoints(), link));
            break;
        case RowAction::contact:
            // The maker gives no contact link, so there is nothing to open.
            break;
        case RowAction::clearList:
            list.rows().clear();
            window.setStatusPart(kRowCountPart, QStringLiteral("0"));
            break;
        case RowAction::copySelected:
            window.shell().setClipboardText(selectedLinks(list, tab.linkColumn));
            break;
        case RowAction::exportList:
            exportListAsked(window, list);
            break;
        case RowAction::separator:
            break;
    }
}

}  // namespace

void attachRowMenu(WindowPort& window, const SearchPage& page) {
    const SearchTabInfo& tab = searchTab(page.tab);
    ReportList& list = *page.list;
    QWidget* owner = &window.widget();
    for (const RowMenuItem& item : page.menuItems) {
        const RowAction what = item.action;
        item.item->setProperty(kRowActionProperty, static_cast<int>(what));
        QObject::connect(item.item, &QAction::triggered, owner,
                         [&window, &page, what] { perform(window, page, what); });
        if (what == RowAction::sendToDownloader) {
            keepSendItemCurrent(window, *item.item, *page.menu);
            // Ctrl+D in the list sends its selected rows, menu or not; without a
            // downloader the status text says where to set one.
            auto* keys = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_D), &list);
            keys->setContext(Qt::WidgetWithChildrenShortcut);
            QObject::connect(keys, &QShortcut::activated, owner, [&window, &page] {
                perform(window, page, RowAction::sendToDownloader);
            });
        }
    }
    QObject::connect(&list, &ReportList::copyRequested, owner, [&window, &list, &tab] {
        window.shell().setClipboardText(selectedLinks(list, tab.linkColumn));
    });
}

}  // namespace orvanix
