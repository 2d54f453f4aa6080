// Line-start scan driven by Qt's vectorised character search.
#include "platform/text/core/LineBreaks.h"

namespace LineBreaks {

void appendLineStarts(QStringView text, qsizetype base, char16_t following, std::vector<qsizetype> &starts) {
    // Two cursors, one per break character: most texts have only LF, so the CR search runs
    // through the text once and the LF search hops from line to line.
    qsizetype nextLf = text.indexOf(u'\n');
    qsizetype nextCr = text.indexOf(u'\r');
    while (nextLf >= 0 || nextCr >= 0) {
        if (nextCr >= 0 && (nextLf < 0 || nextCr < nextLf)) {
            const qsizetype at = nextCr;
            const char16_t next = at + 1 < text.size() ? text[at + 1].unicode() : following;
            if (next != u'\n') starts.push_back(base + at + 1);
            nextCr = text.indexOf(u'\r', at + 1);
        } else {
            starts.push_back(base + nextLf + 1);
            nextLf = text.indexOf(u'\n', nextLf + 1);
        }
    }
}

} // namespace LineBreaks
