#include "app/gui/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace orvanix {

QLocale qtTextLanguage(const QLocale& user) {
    if (user.language() != QLocale::Chinese) return QLocale(QLocale::Chinese, QLocale::China);
    // Traditional script for Taiwan, Hong Kong and Macao, whatever the locale says of it.
    const bool traditional =
        user.script() == QLocale::TraditionalChineseScript || user.territory() == QLocale::Taiwan ||
        user.territory() == QLocale::HongKong || user.territory() == QLocale::Macau;
    return traditional ? QLocale(QLocale::Chinese, QLocale::Taiwan)
                       : QLocale(QLocale::Chinese, QLocale::China);
}

bool installQtTranslations() {
    static const bool installed = [] {
        // Kept for the whole run: the application asks it for every text it shows.
        static QTranslator translator;
        const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        // qtbase holds the texts of the widgets and the standard dialogs.
        return translator.load(qtTextLanguage(QLocale::system()), QStringLiteral("qtbase"),
                               QStringLiteral("_"), folder) &&
               QCoreApplication::installTranslator(&translator);
    }();
    return installed;
}

}  // namespace orvanix
