// Caret moves over graphemes, words and lines using QTextBoundaryFinder on small windows.
#include "platform/text/core/TextNavigation.h"

#include "platform/text/core/TextStorage.h"

#include <QTextBoundaryFinder>

namespace {

// Computes caret targets by copying a small window of the storage around an offset, running Qt's
// boundary finder on it and mapping the result back to text offsets. Character and word moves
// first pass the offset through caretPosition(), so they start outside CR LF and surrogate pairs.
// Character moves treat line breaks separately and otherwise stay within the line, while word
// moves may cross lines. Nothing is cached between calls, so results follow the storage's current
// text.
bool isLineBreak(QChar c) { return c == u'\n' || c == u'\r'; }

} // namespace

qsizetype TextNavigation::caretPosition(qsizetype offset) const {
    offset = std::clamp<qsizetype>(offset, 0, m_storage.length());
    if (offset > 0 && offset < m_storage.length()) {
        const QChar before = m_storage.characterAt(offset - 1);
        const QChar after = m_storage.characterAt(offset);
        // Steps back to the front of the pair: in "a\r\nb" offset 2 becomes 1. The ends of the
        // text need no test, having a character on one side only.
        if ((before == u'\r' && after == u'\n') || (before.isHighSurrogate() && after.isLowSurrogate()))
            return offset - 1;
    }
    return offset;
}

qsizetype TextNavigation::nextCharacter(qsizetype offset) const {
    offset = caretPosition(offset);
    const qsizetype length = m_storage.length();
    if (offset >= length) return length;
    const QChar c = m_storage.characterAt(offset);
    if (c == u'\r') return m_storage.characterAt(offset + 1) == u'\n' ? offset + 2 : offset + 1;
    if (c == u'\n') return offset + 1;
    // Graphemes end at the line's end at the latest.
    const TextRange line = m_storage.lineRange(m_storage.lineForOffset(offset), false);
    const qsizetype end = std::min(line.end(), offset + kWindow);
    const QString window = m_storage.substring({offset, end - offset});
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, window);
    finder.setPosition(0);
    const qsizetype next = finder.toNextBoundary();
    // The finder returns -1 when it has no boundary; moving by one unit then still makes progress.
    return next > 0 ? offset + next : offset + 1;
}

qsizetype TextNavigation::previousCharacter(qsizetype offset) const {
    offset = caretPosition(offset);
    if (offset <= 0) return 0;
    const QChar c = m_storage.characterAt(offset - 1);
    // Steps over CR LF as a whole: in "a\r\nb" offset 3 goes to 1.
    if (c == u'\n') return offset >= 2 && m_storage.characterAt(offset - 2) == u'\r' ? offset - 2 : offset - 1;
    if (c == u'\r') return offset - 1;
    const qsizetype lineStart = m_storage.lineStart(m_storage.lineForOffset(offset));
    const qsizetype start = std::max(lineStart, offset - kWindow);
    const QString window = m_storage.substring({start, offset - start});
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, window);
    finder.setPosition(window.size());
    const qsizetype previous = finder.toPreviousBoundary();
    return previous >= 0 && previous < window.size() ? start + previous : offset - 1;
}

qsizetype TextNavigation::nextWordEnd(qsizetype offset) const {
    offset = caretPosition(offset);
    const qsizetype length = m_storage.length();
    const qsizetype end = std::min(length, offset + kWindow);
    const QString window = m_storage.substring({offset, end - offset});
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, window);
    finder.setPosition(0);
    // Boundaries also occur around spaces and punctuation, so only those that end a word count:
    // from 0 in "  foo bar" the boundary at 2 is passed over and 5 returned. Without a hit the
    // move stops at the window's end, at most kWindow further on.
    for (qsizetype b = finder.toNextBoundary(); b >= 0; b = finder.toNextBoundary())
        if (finder.boundaryReasons() & QTextBoundaryFinder::EndOfItem) return offset + b;
    return end;
}

qsizetype TextNavigation::previousWordStart(qsizetype offset) const {
    offset = caretPosition(offset);
    const qsizetype start = std::max<qsizetype>(0, offset - kWindow);
    const QString window = m_storage.substring({start, offset - start});
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, window);
    finder.setPosition(window.size());
    // The mirror image, accepting only word starts: from 4 in "foo bar" the word end at 3 is
    // skipped and 0 returned.
    for (qsizetype b = finder.toPreviousBoundary(); b >= 0; b = finder.toPreviousBoundary())
        if (finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem) return start + b;
    return start;
}

TextRange TextNavigation::wordRange(qsizetype offset) const {
    const qsizetype length = m_storage.length();
    offset = std::clamp<qsizetype>(offset, 0, length);
    if (length == 0) return {0, 0};
    // At a line's end the click belongs to the character before it.
    if (offset == length ||
        (isLineBreak(m_storage.characterAt(offset)) && offset > 0 && !isLineBreak(m_storage.characterAt(offset - 1))))
        offset = std::max<qsizetype>(offset - 1, 0);
    if (isLineBreak(m_storage.characterAt(offset))) {
        // An empty line has no character to take before its break, so the break itself is
        // selected: offset 2 in "a\n\nb" gives {2, 1}.
        const qsizetype next = nextCharacter(offset);
        return {offset, next - offset};
    }
    const TextRange line = m_storage.lineRange(m_storage.lineForOffset(offset), false);
    const qsizetype from = std::max(line.location, offset - kWindow);
    const qsizetype to = std::min(line.end(), offset + kWindow);
    const QString window = m_storage.substring({from, to - from});
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, window);
    finder.setPosition(offset - from);
    // On a boundary the offset is already the start, and stepping back would take in the previous
    // run. In "foo bar" offset 4 stays at 4 and offset 5 goes back to 4; both end at 7.
    qsizetype start = finder.isAtBoundary() ? offset - from : finder.toPreviousBoundary();
    // toPreviousBoundary() may have moved the finder, so the search for the end starts again from
    // the offset.
    finder.setPosition(offset - from);
    qsizetype end = finder.toNextBoundary();
    if (start < 0) start = 0;
    if (end < 0) end = window.size();
    return {from + start, end - start};
}

TextRange TextNavigation::paragraphRange(qsizetype offset) const {
    return m_storage.lineRange(m_storage.lineForOffset(offset), true);
}
