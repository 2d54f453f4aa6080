// Font lookup: the named family, its installed look-alikes, then fontconfig's generic aliases.
#include "preferences/EditorFontResolver.h"

#include <QFontDatabase>

namespace {

// Turns a family choice into a QFont in steps: font() walks candidates() in order and stops at the
// first installed name, then tries genericFamily(), and last takes systemFont(). styleHint() sorts
// the families into monospaced, serif and sans serif, and both the generic alias and the hint on
// the finished font come from it, so the two agree. system and comicSans have no such class;
// system has no candidates either, so it ends at the system font. Nothing is remembered between
// calls, so installed families are looked up again each time.
QFont::StyleHint styleHint(EditorFontFamily family) {
    switch (family) {
    case EditorFontFamily::menlo: return QFont::Monospace;
    case EditorFontFamily::timesNewRoman:
    case EditorFontFamily::georgia: return QFont::Serif;
    case EditorFontFamily::helveticaNeue:
    case EditorFontFamily::avenirNext:
    case EditorFontFamily::arial: return QFont::SansSerif;
    case EditorFontFamily::system:
    case EditorFontFamily::comicSans: break;
    }
    return QFont::AnyStyle;
}

QFont sized(QFont font, double pointSize) {
    // QFont accepts only sizes above zero; for anything else the font keeps the size it came with.
    if (pointSize > 0) font.setPointSizeF(pointSize);
    return font;
}

} // namespace

std::optional<QString> EditorFontResolver::familyName(EditorFontFamily family) {
    const QStringList names = candidates(family);
    if (names.isEmpty()) return std::nullopt;
    // The first candidate is the setting's own name, installed or not, so the head of each list
    // must stay the named font.
    return names.first();
}

QStringList EditorFontResolver::candidates(EditorFontFamily family) {
    // Metric-compatible faces first (they keep line lengths), then faces of the same kind.
    switch (family) {
    case EditorFontFamily::system: return {};
    case EditorFontFamily::menlo:
        // Menlo is drawn from the same design as DejaVu Sans Mono.
        return {QStringLiteral("Menlo"), QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono"),
                QStringLiteral("Noto Sans Mono"), QStringLiteral("Nimbus Mono PS")};
    case EditorFontFamily::helveticaNeue:
        return {QStringLiteral("Helvetica Neue"), QStringLiteral("Helvetica"),       QStringLiteral("Nimbus Sans"),
                QStringLiteral("TeX Gyre Heros"), QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")};
    case EditorFontFamily::avenirNext:
        return {QStringLiteral("Avenir Next"), QStringLiteral("Avenir"), QStringLiteral("Noto Sans"),
                QStringLiteral("Open Sans"), QStringLiteral("DejaVu Sans")};
    case EditorFontFamily::arial:
        return {QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                QStringLiteral("Nimbus Sans"), QStringLiteral("Helvetica")};
    case EditorFontFamily::timesNewRoman:
        return {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"), QStringLiteral("Tinos"),
                QStringLiteral("Nimbus Roman"), QStringLiteral("Times")};
    case EditorFontFamily::georgia:
        return {QStringLiteral("Georgia"), QStringLiteral("Gelasio"), QStringLiteral("Noto Serif"),
                QStringLiteral("DejaVu Serif")};
    case EditorFontFamily::comicSans:
        return {QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue"), QStringLiteral("Comic Relief")};
    }
    return {};
}

std::optional<QString> EditorFontResolver::genericFamily(EditorFontFamily family) {
    switch (styleHint(family)) {
    case QFont::Monospace: return QStringLiteral("monospace");
    case QFont::Serif: return QStringLiteral("serif");
    case QFont::SansSerif: return QStringLiteral("sans-serif");
    // Reached through AnyStyle, which system and comicSans yield.
    default: return std::nullopt;
    }
}

QFont EditorFontResolver::systemFont(double pointSize) {
    return sized(QFontDatabase::systemFont(QFontDatabase::GeneralFont), pointSize);
}

QFont EditorFontResolver::font(EditorFontFamily family, double pointSize, const InstalledFamily &installed) {
    // Calling an empty std::function throws std::bad_function_call, so an omitted predicate is
    // replaced by the font database lookup before the loop.
    const InstalledFamily isInstalled =
        installed ? installed : [](const QString &name) { return QFontDatabase::hasFamily(name); };
    std::optional<QString> chosen;
    // QFont alone would let fontconfig substitute anything for an unknown name; only installed
    // candidates count, and the generic alias is asked for by name when none is.
    for (const QString &name : candidates(family)) {
        if (isInstalled(name)) {
            chosen = name;
            break;
        }
    }
    // For georgia, an installed DejaVu Serif is taken if the three names before it are missing;
    // with none of the four the name becomes "serif". comicSans without a candidate has no alias
    // and leaves through systemFont() below.
    if (!chosen) chosen = genericFamily(family);
    if (!chosen) return systemFont(pointSize);
    QFont font(*chosen);
    font.setStyleHint(styleHint(family));
    // Set for the generic alias as well as for a found face, so the monospaced choice also asks
    // the font matcher for fixed pitch.
    font.setFixedPitch(styleHint(family) == QFont::Monospace);
    return sized(font, pointSize);
}
