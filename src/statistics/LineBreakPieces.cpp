// Cuts a text after line breaks into pieces of about equal length, for counting them apart.
#include "statistics/LineBreakPieces.h"

namespace {

// The end of the first line break that ends at or after `from`, or -1 when none does. A CR LF
// is never cut apart: starting on its LF still ends after that LF.
qsizetype nextCut(QStringView text, qsizetype from) {
    const qsizetype size = text.size();
    for (qsizetype i = from; i < size; ++i) {
        const char16_t unit = text[i].unicode();
        if (unit == u'\n') return i + 1;
        if (unit == u'\r') return i + 1 < size && text[i + 1] == u'\n' ? i + 2 : i + 1;
    }
    return -1;
}

} // namespace

QList<QStringView> splitAtLineBreaks(QStringView text, int pieces) {
    QList<QStringView> result;
    if (text.isEmpty()) return result;
    qsizetype start = 0;
    for (int k = 1; k < pieces; ++k) {
        const qsizetype target = qsizetype(double(text.size()) * k / pieces);
        if (target < start) continue;
        const qsizetype cut = nextCut(text, target);
        if (cut < 0 || cut >= text.size()) break; // no line break after the target, nor after any later one
        result.append(text.sliced(start, cut - start));
        start = cut;
    }
    result.append(text.sliced(start));
    return result;
}
