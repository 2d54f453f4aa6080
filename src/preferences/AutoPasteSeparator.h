// What Auto Paste puts between a note's text and each captured piece of clipboard text.
#pragma once

#include "preferences/RawValueEnum.h"

enum class AutoPasteSeparator { newLine, comma, commaSpace, space, none };

template <>
struct RawValueTable<AutoPasteSeparator> {
    static constexpr std::array entries{
        RawValueEntry<AutoPasteSeparator>{AutoPasteSeparator::newLine, u"newLine"},
        RawValueEntry<AutoPasteSeparator>{AutoPasteSeparator::comma, u"comma"},
        RawValueEntry<AutoPasteSeparator>{AutoPasteSeparator::commaSpace, u"commaSpace"},
        RawValueEntry<AutoPasteSeparator>{AutoPasteSeparator::space, u"space"},
        RawValueEntry<AutoPasteSeparator>{AutoPasteSeparator::none, u"none"},
    };
};

// The text inserted between the existing note and the captured text.
inline QString separatorString(AutoPasteSeparator separator) {
    switch (separator) {
    case AutoPasteSeparator::newLine: return QStringLiteral("\n");
    case AutoPasteSeparator::comma: return QStringLiteral(",");
    case AutoPasteSeparator::commaSpace: return QStringLiteral(", ");
    case AutoPasteSeparator::space: return QStringLiteral(" ");
    case AutoPasteSeparator::none: return QString();
    }
    return QString();
}
