// Turns an editor font family and a point size into a font that is really installed.
#pragma once

#include "preferences/EditorFontFamily.h"

#include <QFont>
#include <QStringList>
#include <functional>
#include <optional>

// Each family names a font that few Linux systems carry. It resolves to the first installed
// family of its candidates: the named font itself, then the look-alikes with the same metrics
// that distributions ship (Liberation, Nimbus, DejaVu, Noto). When none is installed it asks
// fontconfig for its generic alias ("monospace", "serif", "sans-serif"), so the monospaced
// choice stays monospaced and a serif stays a serif. Comic Sans has no generic stand-in: without
// a comic face it is the system font.
class EditorFontResolver {
public:
    // Whether a family is installed; QFontDatabase::hasFamily unless a test supplies its own.
    using InstalledFamily = std::function<bool(const QString &family)>;

    // The family name the setting stands for, or nullopt for the system font.
    static std::optional<QString> familyName(EditorFontFamily family);
    // That name first, then its installed look-alikes in order of preference; empty for system.
    static QStringList candidates(EditorFontFamily family);
    // The fontconfig alias used when no candidate is installed; nullopt falls back to the system font.
    static std::optional<QString> genericFamily(EditorFontFamily family);
    // The system font of that size.
    static QFont systemFont(double pointSize);
    // The closest installed match of the family, at that point size.
    static QFont font(EditorFontFamily family, double pointSize, const InstalledFamily &installed = {});
};
