// Light, dark or automatic appearance of the editors.
#pragma once

#include "preferences/RawValueEnum.h"

// Pairs each mode with the text it is stored as, for conversion in both directions.
enum class AppearanceMode { automatic, light, dark };

template <>
struct RawValueTable<AppearanceMode> {
    // Renaming a string here would make modes already saved under it unknown.
    static constexpr std::array entries{
        RawValueEntry<AppearanceMode>{AppearanceMode::automatic, u"automatic"},
        RawValueEntry<AppearanceMode>{AppearanceMode::light, u"light"},
        RawValueEntry<AppearanceMode>{AppearanceMode::dark, u"dark"},
    };
};
