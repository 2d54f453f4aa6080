// Which of the two application icons is shown.
#pragma once

#include "preferences/RawValueEnum.h"

enum class DockIconStyle { white, black };

template <>
struct RawValueTable<DockIconStyle> {
    static constexpr std::array entries{
        RawValueEntry<DockIconStyle>{DockIconStyle::white, u"white"},
        RawValueEntry<DockIconStyle>{DockIconStyle::black, u"black"},
    };
};
