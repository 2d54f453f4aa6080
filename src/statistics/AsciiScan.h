// Vectorised scans of UTF-16 text: the length of an ASCII run and its CR/LF line breaks.
#pragma once

#include <QtGlobal>

namespace asciiscan {

// Number of leading code units below 0x80.
qsizetype asciiPrefixLength(const char16_t *text, qsizetype length);

struct LineBreaks {
    qint64 breaks = 0;    // CR, LF, and CR LF counted once
    qint64 crLfPairs = 0; // CR LF pairs among them
};

// Line breaks inside [text, text + length); a CR at the very end is not paired with what follows,
// so callers split ranges only where no CR LF pair is cut.
LineBreaks countLineBreaks(const char16_t *text, qsizetype length);

} // namespace asciiscan
