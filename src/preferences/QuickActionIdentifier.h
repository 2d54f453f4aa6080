// The eight quick actions: the program's command vocabulary for buttons, menus and shortcuts.
#pragma once

#include "preferences/RawValueEnum.h"

#include <QList>

// Declaration order is the order in which every operation visits all actions.
enum class QuickActionIdentifier {
    copy,
    autoPaste,
    pin,
    removeEmptyLines,
    removeDuplicateLines,
    options,
    newTab,
    newDocument
};

template <>
struct RawValueTable<QuickActionIdentifier> {
    using E = QuickActionIdentifier;
    static constexpr std::array entries{
        RawValueEntry<E>{E::copy, u"copy"},
        RawValueEntry<E>{E::autoPaste, u"autoPaste"},
        RawValueEntry<E>{E::pin, u"pin"},
        RawValueEntry<E>{E::removeEmptyLines, u"removeEmptyLines"},
        RawValueEntry<E>{E::removeDuplicateLines, u"removeDuplicateLines"},
        RawValueEntry<E>{E::options, u"options"},
        RawValueEntry<E>{E::newTab, u"newTab"},
        RawValueEntry<E>{E::newDocument, u"newDocument"},
    };
};

constexpr std::size_t quickActionCount = RawValueTable<QuickActionIdentifier>::entries.size();

// All actions in declaration order.
inline QList<QuickActionIdentifier> allQuickActions() {
    const auto cases = allCases<QuickActionIdentifier>();
    return QList<QuickActionIdentifier>(cases.begin(), cases.end());
}

// The order a new installation shows: like declaration order, but settings last.
inline QList<QuickActionIdentifier> defaultQuickActionOrder() {
    using E = QuickActionIdentifier;
    return {E::copy,   E::autoPaste,   E::pin,    E::removeEmptyLines, E::removeDuplicateLines,
            E::newTab, E::newDocument, E::options};
}
