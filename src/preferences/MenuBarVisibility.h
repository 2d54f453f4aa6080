// When the status item in the menu bar (system tray) is shown.
#pragma once

#include "preferences/RawValueEnum.h"

enum class MenuBarVisibility { show, hide, autoPasteOnly };

template <>
struct RawValueTable<MenuBarVisibility> {
    static constexpr std::array entries{
        RawValueEntry<MenuBarVisibility>{MenuBarVisibility::show, u"show"},
        RawValueEntry<MenuBarVisibility>{MenuBarVisibility::hide, u"hide"},
        RawValueEntry<MenuBarVisibility>{MenuBarVisibility::autoPasteOnly, u"autoPasteOnly"},
    };
};
