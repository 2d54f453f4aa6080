// Titles and symbol names of the quick actions.
#include "preferences/QuickActionPresentation.h"

// Maps an action and, for symbols, its state to the words and symbol names shown for it. These are
// pure lookups without stored state; the texts go through tr() at each call, so they follow the
// translation installed at that moment. The literals are also the lookup keys of the translations,
// so rewording one detaches its existing translation. Most switches list the actions without a
// default branch, which lets a compiler point out a new action that lacks an entry.
QString QuickActionPresentation::title(QuickActionIdentifier action) {
    switch (action) {
    case QuickActionIdentifier::copy: return tr("Copy Note");
    case QuickActionIdentifier::autoPaste: return tr("Toggle Auto Paste");
    case QuickActionIdentifier::pin: return tr("Pin Window on Top");
    case QuickActionIdentifier::removeEmptyLines: return tr("Remove Empty Lines");
    case QuickActionIdentifier::removeDuplicateLines: return tr("Remove Duplicate Lines");
    case QuickActionIdentifier::options: return tr("Open Quillet Settings");
    case QuickActionIdentifier::newTab: return tr("New Tab");
    case QuickActionIdentifier::newDocument: return tr("New Document");
    }
    // Reached only by a value that is none of the enumerators.
    return QString();
}

// Menu items take their text from here, while the description of an image comes from title().
QString QuickActionPresentation::shortTitle(QuickActionIdentifier action) {
    switch (action) {
    case QuickActionIdentifier::copy: return tr("Copy");
    case QuickActionIdentifier::autoPaste: return tr("Auto Paste");
    case QuickActionIdentifier::pin: return tr("Pin");
    case QuickActionIdentifier::removeEmptyLines: return tr("Remove Empty Lines");
    case QuickActionIdentifier::removeDuplicateLines: return tr("Remove Duplicate Lines");
    case QuickActionIdentifier::options: return tr("Settings");
    case QuickActionIdentifier::newTab: return tr("New Tab");
    case QuickActionIdentifier::newDocument: return tr("New Document");
    }
    return QString();
}

QString QuickActionPresentation::helpTitle(QuickActionIdentifier action) {
    switch (action) {
    case QuickActionIdentifier::removeEmptyLines: return tr("Remove Empty Lines. Undo restores all removed lines.");
    case QuickActionIdentifier::removeDuplicateLines:
        return tr("Remove Duplicate Lines. Undo restores all removed lines.");
    // Other actions, including ones added later, fall back to the short title without a warning,
    // so an action that needs a longer tooltip must be given its own case.
    default: return shortTitle(action);
    }
}

// Auto Paste and Pin give their filled symbols here, the same ones the two-argument form gives for
// the active state.
QString QuickActionPresentation::symbolName(QuickActionIdentifier action) {
    switch (action) {
    case QuickActionIdentifier::copy: return QStringLiteral("square.on.square");
    case QuickActionIdentifier::autoPaste: return QStringLiteral("clipboard.fill");
    case QuickActionIdentifier::pin: return QStringLiteral("pin.fill");
    case QuickActionIdentifier::removeEmptyLines: return QStringLiteral("xmark");
    case QuickActionIdentifier::removeDuplicateLines: return QStringLiteral("line.3.horizontal.decrease");
    case QuickActionIdentifier::options: return QStringLiteral("gearshape");
    case QuickActionIdentifier::newTab: return QStringLiteral("plus");
    case QuickActionIdentifier::newDocument: return QStringLiteral("plus.square");
    }
    return QString();
}

QString QuickActionPresentation::symbolName(QuickActionIdentifier action, bool active) {
    // Only Auto Paste and Pin change their symbol with the state: outline when off, filled when on.
    if (!active && action == QuickActionIdentifier::autoPaste) return QStringLiteral("clipboard");
    // Inactive Pin gives "pin", active Pin passes this test and gets "pin.fill" from the table
    // above.
    if (!active && action == QuickActionIdentifier::pin) return QStringLiteral("pin");
    return symbolName(action);
}
