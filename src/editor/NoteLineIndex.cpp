// NoteLineIndex scanning and invalidation.
#include "editor/NoteLineIndex.h"

#include "platform/text/TextStorage.h"

#include <algorithm>

qsizetype NoteLineIndex::lineIndex(qsizetype offset) const {
    auto it = std::upper_bound(m_starts.begin(), m_starts.end(), offset);
    if (it == m_starts.begin()) return 0;
    return static_cast<qsizetype>(std::distance(m_starts.begin(), it)) - 1;
}

void NoteLineIndex::scan(const TextStorage &text, qsizetype end) {
    scanWith(text.length(), end, [&text](qsizetype i) { return text.characterAt(i).unicode(); });
}

void NoteLineIndex::scan(QStringView text, qsizetype end) {
    scanWith(text.size(), end, [text](qsizetype i) { return text[i].unicode(); });
}

void NoteLineIndex::scanWith(qsizetype textLength, qsizetype end, const std::function<char16_t(qsizetype)> &at) {
    const qsizetype limit = std::min(end, textLength);
    qsizetype position = m_scannedThrough;
    while (position < limit) {
        const char16_t c = at(position);
        if (c == u'\n') {
            m_starts.push_back(position + 1);
            position += 1;
        } else if (c == u'\r') {
            // The pair is looked at even past `end`, so CR LF is never split between two scans.
            const bool pair = position + 1 < textLength && at(position + 1) == u'\n';
            m_starts.push_back(position + (pair ? 2 : 1));
            position += pair ? 2 : 1;
        } else {
            position += 1;
        }
    }
    m_scannedThrough = std::max(m_scannedThrough, position);
}

void NoteLineIndex::invalidate(qsizetype location) {
    qsizetype a = location - 1;
    if (a < 0) {
        if (m_scannedThrough <= 0) return;
        a = 0;
    }
    if (a >= m_scannedThrough) return;
    const qsizetype line = lineIndex(a);
    m_scannedThrough = m_starts[static_cast<size_t>(line)];
    m_starts.resize(static_cast<size_t>(line) + 1);
}
