// What one editing session of a text storage changed: the report observers receive.
#pragma once

#include "platform/text/core/TextRange.h"

#include <QFlags>
#include <QMetaType>

enum class TextEditAction {
    Attributes = 1,
    Characters = 2,
};
Q_DECLARE_FLAGS(TextEditActions, TextEditAction)
Q_DECLARE_OPERATORS_FOR_FLAGS(TextEditActions)

// range is in the coordinates after the edits; changeInLength is new length minus old length.
struct TextEdit {
    TextEditActions actions;
    TextRange range;
    qsizetype changeInLength = 0;

    bool isEmpty() const { return !actions; }
    bool changedCharacters() const { return actions.testFlag(TextEditAction::Characters); }
    // Adds one edit, given in the coordinates before it (as the storage reports each change).
    void accumulate(TextEditActions editActions, TextRange before, qsizetype delta);

    friend bool operator==(const TextEdit &, const TextEdit &) = default;
};
Q_DECLARE_METATYPE(TextEdit)
