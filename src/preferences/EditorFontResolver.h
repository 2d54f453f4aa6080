// Turns an editor font family and a point size into a font that is really installed.
#pragma once

#include "preferences/EditorFontFamily.h"

#include <QFont>
#include <optional>

class EditorFontResolver {
public:
    // The family name to request, or nullopt for the system font.
    static std::optional<QString> familyName(EditorFontFamily family);
    // The system font of that size.
    static QFont systemFont(double pointSize);
    // The named family when it is installed, else the system font of the same size.
    static QFont font(EditorFontFamily family, double pointSize);
};
