#include "sites/gui/site_list.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QPointer>
#include <QSignalBlocker>
#include <atomic>
#include <system_error>
#include <thread>

#include "base/gui/gui_call.h"
#include "base/gui/qstring_text.h"
#include "sites/checked_sites.h"
#include "sites/gui/site_list_state.h"
#include "sites/gui/site_panel.h"
#include "sites/site_table.h"
#include "sites/ticked_sites.h"

namespace orvanix {

namespace {

// Each entry keeps its name exactly as the site table gave it beside what it
// shows, so that a name the widget would show otherwise (a zero byte) still
// matches its record.
constexpr int kNameRole = Qt::UserRole;

std::atomic<std::uint64_t> loadsStarted{0};

struct LoadedEntry {
    QString text;
    QByteArray name;
    bool ticked;
};

std::vector<LoadedEntry> readEntries(const std::string& tablePath, const std::string& checkedPath) {
    const std::vector<SiteRecord> records = readSiteTable(tablePath);
    const std::vector<bool> ticks = entryTicks(records, readCheckedSites(checkedPath));
    std::vector<LoadedEntry> entries;
    entries.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::string& name = records[i].name;
        entries.push_back({fromText(name),
                           QByteArray(name.data(), static_cast<qsizetype>(name.size())), ticks[i]});
    }
    return entries;
}

// Replaces the list's entries in one go. Ticks set here are not tick changes of
// the user: the list's signals stay quiet, so nothing is written.
void fill(QListWidget& list, const std::vector<LoadedEntry>& entries) {
    const QSignalBlocker quiet(list);
    list.clear();
    for (const LoadedEntry& entry : entries) {
        auto* item = new QListWidgetItem(entry.text, &list);
        item->setData(kNameRole, entry.name);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(entry.ticked ? Qt::Checked : Qt::Unchecked);
    }
}

}  // namespace

std::string siteEntryText(const QListWidgetItem& item) {
    const QVariant name = item.data(kNameRole);
    if (name.isValid()) {
        const QByteArray bytes = name.toByteArray();
        return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
    return toText(item.text());
}

std::uint64_t siteListLoadsStarted() {
    return loadsStarted.load();
}

void startSiteListLoader(const SitePanel& panel) {
    const std::uint64_t number = ++loadsStarted;
    // The panel's controls are made with the window and never replaced; a worker
    // may take their addresses, but only the GUI thread looks at them.
    QPointer<QListWidget> target(panel.list);
    QPointer<SiteListState> state(panel.state);
    std::string tablePath = siteTablePath();
    std::string checkedPath = checkedSitesPath();
    auto load = [number, target, state, tablePath = std::move(tablePath),
                 checkedPath = std::move(checkedPath)] {
        const std::vector<LoadedEntry> entries = readEntries(tablePath, checkedPath);
        // The list is looked at only on the GUI thread; the application object
        // outlives it, so the request has somewhere to go even when it is gone.
        callOnGui(QCoreApplication::instance(), [&] {
            if (target && state && state->takeLoad(number)) fill(*target, entries);
        });
    };
    try {
        std::thread(std::move(load)).detach();
    } catch (const std::system_error&) {
        // No thread: the list keeps what it shows.
    }
}

std::vector<std::string> tickedSiteNames(const SitePanel& panel) {
    return panel.list ? tickedEntryTexts(*panel.list) : std::vector<std::string>{};
}

std::vector<std::string> tickedEntryTexts(const QListWidget& list) {
    std::vector<std::string> names;
    for (int row = 0; row < list.count(); ++row) {
        const QListWidgetItem& item = *list.item(row);
        if (item.checkState() == Qt::Checked) names.push_back(siteEntryText(item));
    }
    return names;
}

void writeTickedSites(const SitePanel& panel) {
    writeCheckedSites(checkedSitesPath(), tickedSiteNames(panel));
}

}  // namespace orvanix
