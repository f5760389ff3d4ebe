/*
 * Mirrors a page's control values into its shared TabInputs. bindTabInputs connects each control's
 * change signals to a TabInputs setter, then calls writeTabInputs once so the inputs start in step
 * with the controls. Each connection uses the control, or a timer parented to it, as its context,
 * so it ends when that control is destroyed. Each lambda holds its own shared_ptr copy, which
 * keeps the inputs alive as long as the connection. Changes to the check list are gathered through
 * a zero-interval single-shot timer.
 */
#include "search/gui/tab_input_binding.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <memory>

#include "base/gui/qstring_text.h"
#include "search/gui/search_pages.h"
#include "sites/gui/site_list.h"

namespace orvanix {

namespace {

// Text and index of the selected item, written together whichever of them changed.
void writeCombo(TabInputs& inputs, Combo which, const QComboBox& combo) {
    // currentIndex() is −1 when nothing is selected. The text is then written empty with index −1,
    // so text and index never disagree.
    const int index = combo.currentIndex();
    ComboChoice choice{index >= 0 ? toText(combo.currentText()) : std::string(), index};
    if (which == Combo::Count) {
        inputs.setCount(std::move(choice));
    } else {
        inputs.setMode(std::move(choice));
    }
}

void bindCombo(QComboBox* combo, const std::shared_ptr<TabInputs>& inputs, Combo which) {
    if (!combo) return;
    // Both signals are connected because the current item's text can change while its index does
    // not. Each handler writes both fields together.
    auto write = [combo, inputs, which] { writeCombo(*inputs, which, *combo); };
    QObject::connect(combo, &QComboBox::currentIndexChanged, combo, write);
    QObject::connect(combo, &QComboBox::currentTextChanged, combo, write);
}

// The list's ticks change one entry at a time, but a reload refills it entry by
// entry with the list's own signals blocked: its model's changes are written
// once the event loop is back, however many came at once.
void bindCheckList(QListWidget* list, const std::shared_ptr<TabInputs>& inputs) {
    if (!list) return;
    // start() on a running timer restarts it, so a burst of model signals gives a single write
    // once control returns to the event loop.
    auto* pending = new QTimer(list);
    pending->setSingleShot(true);
    pending->setInterval(0);
    QObject::connect(pending, &QTimer::timeout, list,
                     [list, inputs] { inputs->setTickedSites(tickedEntryTexts(*list)); });
    // The model's signals are used rather than the QListWidget's, because blocking the widget's
    // signals does not block its model.
    QAbstractItemModel* model = list->model();
    auto later = [pending] { pending->start(); };
    QObject::connect(model, &QAbstractItemModel::dataChanged, pending, later);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, pending, later);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, pending, later);
    QObject::connect(model, &QAbstractItemModel::rowsMoved, pending, later);
    QObject::connect(model, &QAbstractItemModel::modelReset, pending, later);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, pending, later);
}

}  // namespace

void bindTabInputs(const SearchPage& page) {
    const std::shared_ptr<TabInputs>& inputs = page.inputs;
    if (QLineEdit* box = page.keywordBox) {
        QObject::connect(box, &QLineEdit::textChanged, box,
                         [inputs](const QString& text) { inputs->setKeyword(toText(text)); });
    }
    bindCombo(page.countCombo, inputs, Combo::Count);
    bindCombo(page.modeCombo, inputs, Combo::Mode);
    bindCheckList(page.checkList, inputs);
    // The connections only catch later changes, so the current values are written once now.
    writeTabInputs(page);
}

void writeTabInputs(const SearchPage& page) {
    TabInputs& inputs = *page.inputs;
    if (page.keywordBox) inputs.setKeyword(toText(page.keywordBox->text()));
    // For a tab without a mode combo, page.combo returns nullptr and that field is left as it is.
    for (const Combo which : {Combo::Count, Combo::Mode}) {
        if (const QComboBox* combo = page.combo(which)) writeCombo(inputs, which, *combo);
    }
    if (page.checkList) inputs.setTickedSites(tickedEntryTexts(*page.checkList));
}

}  // namespace orvanix
