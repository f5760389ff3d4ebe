/*
 * Hands selected links to the configured downloader, or fetches and saves a torrent when no
 * downloader is set, and keeps the send menu item enabled only while a downloader is configured.
 * Each transfer runs on a detached std::thread. A shared stop token is tied to the window widget's
 * destruction, and a QPointer guards the widget. Results come back through postToGui, and the
 * window's status part and its tooltip are updated only if the widget still exists. The downloader
 * configuration is read again on every call and every menu opening.
 */
#include "search/gui/downloader_sending.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QUrl>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>
#include <vector>

#include "base/gui/gui_call.h"
#include "base/gui/shell_port.h"
#include "base/gui/window_port.h"
#include "base/whole_file.h"
#include "downloads/downloader_settings.h"
#include "downloads/link_sending.h"
#include "downloads/torrent_fetch.h"
#include "search/gui/report_list.h"
#include "search/gui/row_model.h"
#include "search/search_port.h"
#include "web/setting_values.h"

namespace orvanix {

namespace {

// The size is passed explicitly, so the view need not be null-terminated.
QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void showOutcome(WindowPort& window, const QString& text, const QString& details) {
    window.setStatusPart(kStatusPart, text);
    window.setStatusPartToolTip(kStatusPart, details);
}

}  // namespace

QStringList linksToSend(ReportList& list, int linkColumn) {
    std::vector<int> rows = list.selectedRows();
    // The current row is used only when nothing is selected; a current row of -1 means no row at
    // all.
    if (rows.empty() && list.currentRow() >= 0) rows.push_back(list.currentRow());
    QStringList links;
    for (const int row : rows) {
        // Cells are trimmed, so cells holding only whitespace are left out as well.
        const QString link = list.rows().cell(row, linkColumn).trimmed();
        if (!link.isEmpty()) links.append(link);
    }
    return links;
}

void sendToDownloader(WindowPort& window, const QStringList& links) {
    // The configuration is read on each send, so an edit of endpoints.ini counts without a
    // restart.
    const auto settings = configuredDownloader();
    if (!settings) {
        showOutcome(window, fromUtf8(kNoDownloaderText), QString());
        return;
    }
    if (links.isEmpty()) {
        showOutcome(window, QStringLiteral("没有选中的链接"), QString());
        return;
    }
    const QString name = fromUtf8(downloaderName(settings->kind));
    showOutcome(window, QStringLiteral("正在发送 %1 条到 %2…").arg(links.size()).arg(name),
                QString());

    std::vector<std::string> texts;
    // The links are copied to UTF-8 std::strings before the worker starts, so the worker uses no
    // QString from the list.
    for (const QString& link : links) texts.push_back(link.toStdString());
    // The window ending stops the worker's transfers; the worker's results then
    // have nowhere to go and are dropped.
    const SharedStopToken stop = makeStopToken();
    QWidget* owner = &window.widget();
    // Destroying the window's widget asks every running send to stop.
    QObject::connect(owner, &QObject::destroyed, [stop] { stop->requestStop(); });
    QPointer<QWidget> alive(owner);
    try {
        // The settings are copied by value and the texts are moved in, so the worker does not
        // depend on the caller's copies.
        std::thread([settings = *settings, texts = std::move(texts), stop, owner, alive,
                     &window]() {
            LinkSender sender(settings, downloaderTransferSettings());
            std::vector<LinkOutcome> outcomes;
            // The links are sent one after another in list order, all with the same stop token.
            for (const std::string& link : texts) outcomes.push_back(sender.send(link, stop.get()));
            const QString summary = fromUtf8(sendSummary(outcomes, downloaderName(settings.kind)));
            const QString details = fromUtf8(sendDetails(outcomes));
            postToGui(owner, [alive, &window, summary, details] {
                if (alive) showOutcome(window, summary, details);
            });
        }).detach();
    } catch (const std::system_error&) {
        showOutcome(window, QStringLiteral("无法启动发送"), QString());
    }
}

void downloadTorrentLink(WindowPort& window, const QString& link, const QString& folder) {
    // With a downloader configured, the torrent link is sent there like any other link.
    if (configuredDownloader()) {
        sendToDownloader(window, {link});
        return;
    }
    showOutcome(window, QStringLiteral("正在获取种子文件…"), QString());
    QWidget* owner = &window.widget();
    QPointer<QWidget> alive(owner);
    const SharedStopToken stop = makeStopToken();
    QObject::connect(owner, &QObject::destroyed, [stop] { stop->requestStop(); });
    try {
        std::thread([text = link.toStdString(), folder = QFile::encodeName(folder).toStdString(),
                     stop, owner, alive, &window]() {
            const PreparedLink prepared =
                prepareLink(text, stop.get(), downloaderTransferSettings());
            QString failure = fromUtf8(hideSecrets(prepared.failure));
            QString open;
            // When the link led to a magnet, that magnet is opened and nothing is saved; otherwise
            // the fetched metainfo is written to a file.
            if (prepared.ok() && !prepared.item.magnet.empty()) {
                open = fromUtf8(prepared.item.magnet);
            } else if (prepared.ok()) {
                // For folder "/d" and info hash "abc", the path is "/d/abc.torrent".
                const std::string path = folder + "/" + prepared.item.infoHash + ".torrent";
                std::error_code ignored;
                // A failure to create the folder is ignored here; the write below then fails and
                // reports its own error.
                std::filesystem::create_directories(folder, ignored);
                // A nonzero result is an errno value, which strerror turns into text for the
                // status.
                if (const int error =
                        replaceWholeFile(replacedFile(path), prepared.item.metainfo)) {
                    failure = QStringLiteral("无法保存种子文件：") +
                              QString::fromLocal8Bit(std::strerror(error));
                } else {
                    open = QUrl::fromLocalFile(QFile::decodeName(path.c_str())).toString();
                }
            }
            postToGui(owner, [alive, &window, failure, open] {
                if (!alive) return;
                // With no failure, the status reads "已打开种子文件"; otherwise it shows the failure
                // text.
                if (!open.isEmpty()) window.shell().open(open);
                showOutcome(window, failure.isEmpty() ? QStringLiteral("已打开种子文件") : failure,
                            QString());
            });
        }).detach();
    } catch (const std::system_error&) {
        showOutcome(window, QStringLiteral("无法启动下载"), QString());
    }
}

namespace {

void showWhetherConfigured(QAction& action) {
    const bool configured = configuredDownloader().has_value();
    action.setEnabled(configured);
    action.setToolTip(configured ? QString() : fromUtf8(kNoDownloaderText));
    // Qt menus show action tooltips only when this is turned on, so every menu holding the action
    // gets it.
    for (QObject* holder : action.associatedObjects()) {
        if (auto* menu = qobject_cast<QMenu*>(holder)) menu->setToolTipsVisible(true);
    }
}

}  // namespace

void keepSendItemCurrent(WindowPort& window, QAction& item, const QMenu& menu) {
    showWhetherConfigured(item);
    QPointer<QAction> action(&item);
    // The hook runs before each menu pops up, but acts only for this item's own menu and only
    // while the action still exists.
    window.beforePopUp(&item, [action, itemMenu = &menu](const QMenu& opening) {
        if (action && &opening == itemMenu) showWhetherConfigured(*action);
    });
}

}  // namespace orvanix
