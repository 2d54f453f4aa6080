// Lazily scanned line starts of a note, for numbering the visible lines.
#pragma once

#include <QStringView>
#include <QtGlobal>
#include <vector>

class TextStorage;

// starts() is ascending and begins with 0; a line begins after LF, after a CR not followed by LF,
// and after CR LF (once). Everything before scannedThrough() is indexed.
class NoteLineIndex {
public:
    const std::vector<qsizetype> &starts() const { return m_starts; }
    qsizetype scannedThrough() const { return m_scannedThrough; }

    // Position of the last start ≤ offset (0 when none).
    qsizetype lineIndex(qsizetype offset) const;
    // Extends the index up to min(end, text length).
    void scan(const TextStorage &text, qsizetype end);
    void scan(QStringView text, qsizetype end);
    // Cuts the index back to the line holding the character before an edit at location.
    void invalidate(qsizetype location);

private:
    // Scans the part of the text that starts at offset base, from position on; following is the
    // character after the part (0 at the end of the text). Returns the position reached, which
    // is one past the part when its last CR pairs with the following LF.
    qsizetype scanPart(QStringView part, qsizetype base, qsizetype position, char16_t following);

    std::vector<qsizetype> m_starts{0};
    qsizetype m_scannedThrough = 0;
};
