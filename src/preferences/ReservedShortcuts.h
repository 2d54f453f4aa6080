// Shortcuts that belong to standard commands of the application, the desktop and the text view.
#pragma once

#include "platform/text/core/TextKeyBindings.h"
#include "preferences/QuickActionIdentifier.h"
#include "preferences/QuickActionShortcut.h"
#include "preferences/ShortcutDisplay.h"

#include <functional>
#include <optional>

struct ReservedShortcut {
    QuickActionShortcut shortcut;
    QString name;                                       // the owning command, localized
    std::optional<QuickActionIdentifier> allowedAction; // the one quick action that may use it anyway
};

// Two tables, chosen with the display style so that the messages name keys the user can see:
// - symbolic: the standard command table, its screenshot rows included, as the symbolic key
//   texts have always been described and tested;
// - native (Linux): the application commands of that table, the desktop's screen recording
//   (Ctrl+Alt+Shift+R), and every Ctrl key the note's text view acts on, named after what it
//   does there ("Delete Forward" for Ctrl+D on X11). The text view's keys follow the desktop's
//   keyboard scheme, so they are read from its key bindings rather than listed here.
class ReservedShortcuts {
public:
    // What the text view does with a key press.
    using KeyBinder = std::function<TextKeyBinding(const QKeyEvent &)>;

    // The rows in table order, built once on first use. The native table reads the platform
    // theme's key bindings: ask only once the application object exists.
    static const QList<ReservedShortcut> &table(ShortcutDisplayStyle style);
    // The native table over another key binder than the text view's own (for tests).
    static QList<ReservedShortcut> nativeTable(const KeyBinder &binder);
};
