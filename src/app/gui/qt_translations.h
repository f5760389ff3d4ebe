#pragma once

#include <QLocale>
#include <QString>

namespace orvanix {

// The language Qt's own texts (file dialogs, message box buttons, the edit menu
// of text boxes) are shown in: the user's own when it is a Chinese one, else
// Simplified Chinese, so that they read as every caption of the program does.
QLocale qtTextLanguage(const QLocale& user);

// Installs Qt's translations (Debian's qt6-translations-l10n) for
// qtTextLanguage(QLocale::system()) into the application, once it is made. Once
// per process; later calls do nothing. False when no translation was found (Qt then
// speaks English, and the program works as before).
bool installQtTranslations();

}  // namespace orvanix
