// The SVG documents of the quick actions that have an icon of their own.
#pragma once

#include "preferences/QuickActionIdentifier.h"

#include <QByteArray>
#include <optional>

// A 24 × 24 document drawn in white strokes, so that it works as a template image.
class QuickActionIconDocument {
public:
    // copy, autoPaste, pin, removeEmptyLines and options have one; the others use symbols.
    static bool hasDrawnIcon(QuickActionIdentifier action);
    // The whole document for the state, or nullopt without a drawn icon.
    static std::optional<QByteArray> document(QuickActionIdentifier action, bool active);
    // What goes inside the stroke group.
    static std::optional<QString> body(QuickActionIdentifier action, bool active);
};
