// Shared rules for handing parts of a text over to ICU between stretches of fast counting.
#include "statistics/IcuPieces.h"

#include <QChar>

namespace icupieces {

qsizetype limitPieceEnd(const char16_t *text, qsizetype start, qsizetype end) {
    if (end - start <= maximumPieceLength) return end;
    const qsizetype limit = start + maximumPieceLength;
    for (qsizetype i = limit; i > start; --i) {
        if (text[i - 1] == u'\n') return i;
    }
    // A billion code units without a line feed or a fast run: cut anyway; at most one cluster
    // or word at the cut can be counted differently.
    return QChar::isHighSurrogate(text[limit - 1]) ? limit - 1 : limit;
}

} // namespace icupieces
