// The names users read for what a key does in the note's text view ("Delete Forward").
#pragma once

#include "platform/text/core/TextKeyBindings.h"

#include <QString>

class TextBindingNames {
public:
    // The localized name of a binding; empty for a key the text view leaves alone.
    static QString name(const TextKeyBinding &binding);
};
