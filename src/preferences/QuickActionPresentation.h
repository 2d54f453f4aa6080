// The words and symbol names under which every part of the program shows a quick action.
#pragma once

#include "preferences/QuickActionIdentifier.h"

#include <QCoreApplication>

class QuickActionPresentation {
    Q_DECLARE_TR_FUNCTIONS(QuickActionPresentation)
public:
    // "Copy Note": also the accessibility description of the action's image.
    static QString title(QuickActionIdentifier action);
    // "Copy": settings list, menus and the already-assigned message.
    static QString shortTitle(QuickActionIdentifier action);
    // Tooltip text: the short title, with a note about undo for the line clean-ups.
    static QString helpTitle(QuickActionIdentifier action);

    // The one symbol name of the action, used where no state applies.
    static QString symbolName(QuickActionIdentifier action);
    // The symbol shown in the normal or the active state.
    static QString symbolName(QuickActionIdentifier action, bool active);
};
