/*
 * Turns a skin's colors into the application's look. It builds a font list that prefers CJK faces,
 * a palette from the skin roles, and a style sheet from a resource template whose role tokens are
 * replaced by color names. applySkin ties these together: it switches to the Fusion style, then
 * sets the font, palette and style sheet. It changes nothing and returns false when skinColors has
 * no colors for the number.
 */
#include "app/gui/skin_style.h"

#include <QApplication>
#include <QColor>
#include <QFile>
#include <QFont>
#include <QStyle>
#include <QStyleFactory>

namespace orvanix {

namespace {

QColor color(const SkinColors& colors, SkinRole role) {
    return QColor::fromRgb(colorOf(colors, role));
}

QString styleTemplate() {
    QFile file(QStringLiteral(":/orvanix/skins/skin.qss"));
    // A missing template gives an empty sheet, so the skin keeps only its palette and font.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

}  // namespace

QFont skinFont() {
    QFont font = QApplication::font();
    // The families are tried in order, and the generic sans-serif comes last as the fallback.
    font.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Source Han Sans SC"),
                      QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Microsoft YaHei"),
                      QStringLiteral("sans-serif")});
    return font;
}

QPalette skinPalette(const SkinColors& colors) {
    const QColor window = color(colors, SkinRole::window);
    const QColor text = color(colors, SkinRole::text);
    const QColor button = color(colors, SkinRole::button);
    const QColor border = color(colors, SkinRole::border);
    const QColor dim = color(colors, SkinRole::dimText);

    // This constructor derives the remaining roles from the button and window colors; the lines
    // below override those the skin names.
    QPalette palette(button, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, color(colors, SkinRole::base));
    palette.setColor(QPalette::AlternateBase, color(colors, SkinRole::alternate));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::ButtonText, color(colors, SkinRole::buttonText));
    palette.setColor(QPalette::Highlight, color(colors, SkinRole::accent));
    palette.setColor(QPalette::HighlightedText, color(colors, SkinRole::accentText));
    palette.setColor(QPalette::Link, color(colors, SkinRole::accent));
    palette.setColor(QPalette::ToolTipBase, color(colors, SkinRole::base));
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, dim);
    palette.setColor(QPalette::Mid, border);
    // darker(130) divides the border's value by 1.3, for the darkest edges.
    palette.setColor(QPalette::Dark, border.darker(130));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        // Disabled text in all three text roles shares the dim color.
        palette.setColor(QPalette::Disabled, role, dim);
    }
    return palette;
}

QString skinStyleSheet(const SkinColors& colors) {
    QString sheet = styleTemplate();
    for (std::size_t i = 0; i < kSkinRoleCount; ++i) {
        const auto role = static_cast<SkinRole>(i);
        // Each role's token becomes that role's color written as #rrggbb.
        sheet.replace(QLatin1String(skinToken(role)), color(colors, role).name());
    }
    // The glyphs drawn as pictures come light or dark, like the text beside them:
    // the combo's arrow like the text, the tick like the text on the accent.
    const auto glyph = [&](SkinRole text) {
        // A lightness of 128 or more picks the light pictures; white text (lightness 255) gives
        // "light", black text gives "dark".
        return color(colors, text).lightness() >= 128 ? QLatin1String("light")
                                                      : QLatin1String("dark");
    };
    sheet.replace(QLatin1String("@arrow@"), glyph(SkinRole::text));
    sheet.replace(QLatin1String("@check@"), glyph(SkinRole::accentText));
    return sheet;
}

bool applySkin(long long number) {
    const std::optional<SkinColors> colors = skinColors(number);
    if (!colors) return false;
    // Fusion draws from the palette alone, the same on every desktop.
    const QString fusion = QStringLiteral("Fusion");
    // The style is replaced only when it is not already Fusion, compared ignoring case.
    if (QApplication::style()->name().compare(fusion, Qt::CaseInsensitive) != 0) {
        // If Fusion cannot be created, the current style stays and the rest is still applied.
        if (QStyle* style = QStyleFactory::create(fusion)) QApplication::setStyle(style);
    }
    QApplication::setFont(skinFont());
    QApplication::setPalette(skinPalette(*colors));
    qApp->setStyleSheet(skinStyleSheet(*colors));
    return true;
}

}  // namespace orvanix
