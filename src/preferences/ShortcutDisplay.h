// How a shortcut is shown to the user: the symbolic form (⌥⌘C) or the platform's own (Ctrl+Alt+C).
#pragma once

#include <QString>

class QuickActionShortcut;

enum class ShortcutDisplayStyle {
    symbolic, // "⌃⌥⇧⌘K": modifier symbols in a fixed order, then the key, no separators
    native,   // QKeySequence's native text, e.g. "Meta+Ctrl+Alt+Shift+K" on Linux
};

class ShortcutDisplay {
public:
    // What the user interface shows: the native text, as every other Linux application writes
    // its shortcuts. The symbolic form is there for whoever asks for it by name.
    static ShortcutDisplayStyle platformStyle();
    static QString displayString(const QuickActionShortcut &shortcut, ShortcutDisplayStyle style = platformStyle());
};
