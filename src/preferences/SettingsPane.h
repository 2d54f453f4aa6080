// The panes of the settings window; the last one shown is remembered.
#pragma once

#include "preferences/RawValueEnum.h"

enum class SettingsPane { application, textEditor, quickActions };

template <>
struct RawValueTable<SettingsPane> {
    static constexpr std::array entries{
        RawValueEntry<SettingsPane>{SettingsPane::application, u"application"},
        RawValueEntry<SettingsPane>{SettingsPane::textEditor, u"textEditor"},
        RawValueEntry<SettingsPane>{SettingsPane::quickActions, u"quickActions"},
    };
};
