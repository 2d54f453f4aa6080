// Font lookup through QFontDatabase, with the system font as the fallback.
#include "preferences/EditorFontResolver.h"

#include <QFontDatabase>

std::optional<QString> EditorFontResolver::familyName(EditorFontFamily family) {
    switch (family) {
    case EditorFontFamily::system: return std::nullopt;
    case EditorFontFamily::menlo: return QStringLiteral("Menlo");
    case EditorFontFamily::helveticaNeue: return QStringLiteral("Helvetica Neue");
    case EditorFontFamily::avenirNext: return QStringLiteral("Avenir Next");
    case EditorFontFamily::arial: return QStringLiteral("Arial");
    case EditorFontFamily::timesNewRoman: return QStringLiteral("Times New Roman");
    case EditorFontFamily::georgia: return QStringLiteral("Georgia");
    case EditorFontFamily::comicSans: return QStringLiteral("Comic Sans MS");
    }
    return std::nullopt;
}

QFont EditorFontResolver::systemFont(double pointSize) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    if (pointSize > 0) font.setPointSizeF(pointSize);
    return font;
}

QFont EditorFontResolver::font(EditorFontFamily family, double pointSize) {
    const std::optional<QString> name = familyName(family);
    // QFont alone would silently substitute a look-alike; only an installed family counts.
    if (!name || !QFontDatabase::hasFamily(*name)) return systemFont(pointSize);
    QFont font(*name);
    if (pointSize > 0) font.setPointSizeF(pointSize);
    return font;
}
