// Line scan, scope test and duplicate keys of the line clean-up.
#include "document/LineRemoval.h"

#include "platform/text/core/LineBreaks.h"
#include "platform/text/core/TextRanges.h"

#include <QCoreApplication>
#include <QSet>
#include <QtNumeric>
#include <algorithm>
#include <vector>

namespace {

// Answers "does [from, to) lie inside one scope range" for lines visited top to bottom.
class ScopeCursor {
public:
    explicit ScopeCursor(const QList<TextRange> &scope) : m_scope(scope) {}

    // `from` never decreases between calls.
    bool contains(qsizetype from, qsizetype to) {
        if (m_scope.isEmpty()) return true;
        while (m_next < m_scope.size() && m_scope[m_next].location <= from) ++m_next;
        // Scope ranges are disjoint, so only the last one starting at or before `from` can hold it.
        return m_next > 0 && to <= m_scope[m_next - 1].end();
    }

private:
    const QList<TextRange> &m_scope;
    qsizetype m_next = 0;
};

} // namespace

namespace LineRemoval {

QList<TextRange> scope(const QList<TextRange> &selectedRanges, qsizetype textLength) {
    QList<TextRange> ranges;
    for (const TextRange &range : selectedRanges) {
        // Clamp both ends; a negative length is no selection at all, and an end past the
        // largest offset is the text's end.
        qsizetype end = 0;
        if (qAddOverflow(range.location, std::max<qsizetype>(range.length, 0), &end)) end = textLength;
        const qsizetype start = std::clamp<qsizetype>(range.location, 0, textLength);
        end = std::clamp<qsizetype>(end, 0, textLength);
        if (end > start) ranges.append({start, end - start});
    }
    return TextRanges::merged(ranges);
}

bool isBlank(QStringView content) {
    return std::all_of(content.begin(), content.end(), [](QChar c) { return c.isSpace(); });
}

QList<TextRange> rangesToRemove(QStringView text, LineCleanupKind kind, const QList<TextRange> &selectedRanges) {
    const QList<TextRange> lineScope = scope(selectedRanges, text.size());
    ScopeCursor cursor(lineScope);
    // Keys are the UTF-16 contents: for valid text they compare exactly as the UTF-8 bytes do,
    // and a lone surrogate stays distinct instead of matching whatever a conversion makes of it.
    // QSet rather than std::unordered_set: its flat spans make a million lines several times faster.
    QSet<QStringView> seen;
    QList<TextRange> removed;

    // lineEnd is past the break; equal to contentEnd for the last line without one.
    auto judge = [&](qsizetype start, qsizetype contentEnd, qsizetype lineEnd) {
        const bool takesPart =
            contentEnd > start ? cursor.contains(start, contentEnd) : cursor.contains(start, lineEnd);
        if (!takesPart) return;
        const QStringView content = text.sliced(start, contentEnd - start);
        const bool blank = isBlank(content);
        bool remove = false;
        if (kind == LineCleanupKind::emptyLines) {
            remove = blank;
        } else if (!blank) {
            const qsizetype known = seen.size();
            seen.insert(content);
            remove = seen.size() == known; // seen before
        }
        if (!remove) return;
        if (!removed.isEmpty() && removed.back().end() == start)
            removed.back().length += lineEnd - start;
        else
            removed.append({start, lineEnd - start});
    };

    // Block by block, so the line starts found stay few and in cache.
    constexpr qsizetype block = 1 << 16;
    std::vector<qsizetype> starts;
    qsizetype lineStart = 0;
    for (qsizetype from = 0; from < text.size(); from += block) {
        const qsizetype to = std::min(from + block, text.size());
        starts.clear();
        const char16_t following = to < text.size() ? text[to].unicode() : 0;
        LineBreaks::appendLineStarts(text.sliced(from, to - from), from, following, starts);
        for (const qsizetype lineEnd : starts) {
            // The break is CR LF, CR or LF; only a pair takes two characters.
            const bool pair = lineEnd - 2 >= lineStart && text[lineEnd - 1] == u'\n' && text[lineEnd - 2] == u'\r';
            judge(lineStart, lineEnd - (pair ? 2 : 1), lineEnd);
            lineStart = lineEnd;
        }
    }
    if (lineStart < text.size()) judge(lineStart, text.size(), text.size());
    return removed;
}

QString actionName(LineCleanupKind kind) {
    switch (kind) {
    case LineCleanupKind::emptyLines: return QCoreApplication::translate("LineRemoval", "Remove Empty Lines");
    case LineCleanupKind::duplicateLines: return QCoreApplication::translate("LineRemoval", "Remove Duplicate Lines");
    }
    return {};
}

} // namespace LineRemoval
