// Lazily scanned line starts of a note, for numbering the visible lines.
#pragma once

#include <QStringView>
#include <QtGlobal>
#include <functional>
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
    void scanWith(qsizetype textLength, qsizetype end, const std::function<char16_t(qsizetype)> &at);

    std::vector<qsizetype> m_starts{0};
    qsizetype m_scannedThrough = 0;
};
