// Counts the line breaks of UTF-16 text (CR, LF, and CR LF once) when characters are not counted.
#include "statistics/LineBreakCounter.h"

#include "statistics/AsciiScan.h"

std::optional<qint64> countLineBreaks(QStringView text, const CountingCancellation &cancellation) {
    constexpr qsizetype block = 1024;
    const char16_t *units = text.utf16();
    const qsizetype length = text.size();
    qint64 breaks = 0;
    qsizetype done = 0;
    while (done < length) {
        if (cancellation.isCancelled()) return std::nullopt;
        qsizetype size = qMin(block, length - done);
        // Never cut a CR LF pair between two blocks.
        if (done + size < length && units[done + size - 1] == u'\r' && units[done + size] == u'\n') ++size;
        breaks += asciiscan::countLineBreaks(units + done, size).breaks;
        done += size;
    }
    return breaks;
}
