/*
 * Keeps the site list's side state: replaceable message boxes, the newest applied load and the
 * last dialog.
 */
#include "sites/gui/site_list_state.h"

#include "sites/gui/add_site_dialog.h"

namespace orvanix {

SiteListState::SiteListState(QObject* parent)
    : QObject(parent), messages_(std::make_unique<MessageBoxes>()) {
    setObjectName(QStringLiteral("siteListState"));
}

bool SiteListState::takeLoad(std::uint64_t number) {
    // Equal numbers are refused: with 3 applied, loads 2 and 3 are dropped and load 4 is taken.
    if (number <= appliedLoad_) return false;
    appliedLoad_ = number;
    return true;
}

AddSiteDialog* SiteListState::dialog() const {
    return dialog_;
}

void SiteListState::setDialog(AddSiteDialog* dialog) {
    dialog_ = dialog;
}

}  // namespace orvanix
