#pragma once

#include <QFont>
#include <QPalette>
#include <QString>

#include "app/gui/skin_table.h"

namespace orvanix {

// The palette of a skin, for every widget the style sheet does not reach.
QPalette skinPalette(const SkinColors& colors);

// The skins' typeface: the application font with the CJK families first. Set as
// the application font rather than as a style sheet rule: a font that a rule gives
// every widget makes each widget resolve its own font, and the bold of the current
// tab then pulls in the whole bold CJK face.
QFont skinFont();

// The style sheet of a skin: the template in the resources with every colour
// token replaced.
QString skinStyleSheet(const SkinColors& colors);

// Applies skin `number` (1..kSkinCount) to the whole application: its style,
// palette and style sheet, so every window, dialog, menu and message box takes
// it. Any other number applies nothing. Returns whether a skin was applied.
// GUI thread, once per run, before the main window is shown.
bool applySkin(long long number);

}  // namespace orvanix
