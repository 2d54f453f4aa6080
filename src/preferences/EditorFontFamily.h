// The font families offered for the editor.
#pragma once

#include "preferences/RawValueEnum.h"

// Pairs each selectable editor font family with the text that stands for it in the stored
// settings, so saved choices do not depend on the enumerators' numeric order.
enum class EditorFontFamily { system, menlo, helveticaNeue, avenirNext, arial, timesNewRoman, georgia, comicSans };

template <>
struct RawValueTable<EditorFontFamily> {
    // Renaming a string here makes choices saved under the old text unrecognised, and
    // EditorFontPreferences then starts with system.
    static constexpr std::array entries{
        RawValueEntry<EditorFontFamily>{EditorFontFamily::system, u"system"},
        RawValueEntry<EditorFontFamily>{EditorFontFamily::menlo, u"menlo"},
        RawValueEntry<EditorFontFamily>{EditorFontFamily::helveticaNeue, u"helveticaNeue"},
        RawValueEntry<EditorFontFamily>{EditorFontFamily::avenirNext, u"avenirNext"},
        RawValueEntry<EditorFontFamily>{EditorFontFamily::arial, u"arial"},
        RawValueEntry<EditorFontFamily>{EditorFontFamily::timesNewRoman, u"timesNewRoman"},
        RawValueEntry<EditorFontFamily>{EditorFontFamily::georgia, u"georgia"},
        RawValueEntry<EditorFontFamily>{EditorFontFamily::comicSans, u"comicSans"},
    };
};
