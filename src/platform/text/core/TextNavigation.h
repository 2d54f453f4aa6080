// Where the caret goes by characters, words and paragraphs of a storage (rows are the layout's).
#pragma once

#include "platform/text/core/TextRange.h"

class TextStorage;

// Character moves step over whole grapheme clusters and over a CR LF pair at once, so the caret
// never stops inside either. Segmentation looks at a window of text around the offset, so a
// 10 MB line costs the same as a short one. Offsets outside the text are clamped.
class TextNavigation {
public:
    explicit TextNavigation(const TextStorage &storage) : m_storage(storage) {}

    qsizetype nextCharacter(qsizetype offset) const;
    qsizetype previousCharacter(qsizetype offset) const;
    // The end of the word at or after offset, and the start of the word at or before it.
    qsizetype nextWordEnd(qsizetype offset) const;
    qsizetype previousWordStart(qsizetype offset) const;
    // The word (or run of other characters) a double click at offset selects.
    TextRange wordRange(qsizetype offset) const;
    // The logical line holding offset, with its line break.
    TextRange paragraphRange(qsizetype offset) const;
    // A valid caret position: not inside a CR LF pair nor a surrogate pair.
    qsizetype caretPosition(qsizetype offset) const;

private:
    static constexpr qsizetype kWindow = 1024;

    const TextStorage &m_storage;
};
