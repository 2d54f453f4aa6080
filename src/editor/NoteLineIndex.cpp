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
    const qsizetype limit = std::min(end, text.length());
    if (m_scannedThrough >= limit) return;
    // Straight over the storage's memory: a long note is scanned in one pass, not by lookups.
    const auto [first, second] = text.characters({m_scannedThrough, limit - m_scannedThrough});
    const char16_t after = text.characterAt(limit).unicode();
    qsizetype position = scanPart(first, m_scannedThrough, m_scannedThrough, second.isEmpty() ? after : second[0].unicode());
    if (!second.isEmpty()) {
        const qsizetype base = m_scannedThrough + first.size();
        // The first part may have taken a line feed from this one: with "a\r" and "\nb", position
        // is 3 while base is 2.
        position = scanPart(second, base, std::max(position, base), after);
    }
    m_scannedThrough = std::max(m_scannedThrough, position);
}

void NoteLineIndex::scan(QStringView text, qsizetype end) {
    const qsizetype limit = std::min(end, text.size());
    if (m_scannedThrough >= limit) return;
    const char16_t after = limit < text.size() ? text[limit].unicode() : u'\0';
    const qsizetype position = scanPart(text.sliced(m_scannedThrough, limit - m_scannedThrough), m_scannedThrough,
                                        m_scannedThrough, after);
    m_scannedThrough = std::max(m_scannedThrough, position);
}

qsizetype NoteLineIndex::scanPart(QStringView part, qsizetype base, qsizetype position, char16_t following) {
    const char16_t *characters = part.utf16();
    const qsizetype size = part.size();
    qsizetype i = position - base;
    while (i < size) {
        const char16_t c = characters[i];
        if (c == u'\n') {
            m_starts.push_back(base + i + 1);
            i += 1;
        } else if (c == u'\r') {
            // The pair is looked at even past the scanned part, so CR LF is never split between scans.
            const char16_t next = i + 1 < size ? characters[i + 1] : following;
            // For CR LF this can step one past the part, so the result may exceed the scan's limit
            // by one.
            i += next == u'\n' ? 2 : 1;
            m_starts.push_back(base + i);
        } else {
            i += 1;
        }
    }
    return base + i;
}

void NoteLineIndex::invalidate(qsizetype location) {
    // Starts one character earlier, as a line feed inserted after a carriage return changes where
    // that line ends.
    qsizetype a = location - 1;
    if (a < 0) {
        if (m_scannedThrough <= 0) return;
        a = 0;
    }
    if (a >= m_scannedThrough) return;
    const qsizetype line = lineIndex(a);
    m_scannedThrough = m_starts[static_cast<size_t>(line)];
    // The line's own start stays, since the next scan resumes there and adds just the later ones.
    m_starts.resize(static_cast<size_t>(line) + 1);
}
