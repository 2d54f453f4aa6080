// Slicing and joining the pieces of a text snapshot.
#include "platform/text/core/TextSnapshot.h"

#include <cstring>

// Represents a text as slices of shared strings, so that taking a part copies no characters. Both
// constructors leave out empty slices, so an empty text has no pieces and the readers can rely on
// that. Characters are copied only when contiguous memory is asked for and the pieces do not
// already provide it.
TextSnapshot::TextSnapshot(QString text) {
    if (text.isEmpty()) return;
    // Read before the move below, after which text no longer holds the string.
    m_length = text.size();
    m_pieces.push_back({std::move(text), 0, m_length});
}

TextSnapshot::TextSnapshot(std::vector<Piece> pieces) {
    m_pieces.reserve(pieces.size());
    for (Piece &piece : pieces) {
        Q_ASSERT(piece.offset >= 0 && piece.length >= 0 && piece.offset + piece.length <= piece.chunk.size());
        if (piece.length == 0) continue;
        m_length += piece.length;
        m_pieces.push_back(std::move(piece));
    }
}

TextSnapshot TextSnapshot::mid(TextRange range) const {
    const TextRange wanted = range.clampedTo(m_length);
    std::vector<Piece> pieces;
    qsizetype start = 0;
    for (const Piece &piece : m_pieces) {
        const qsizetype end = start + piece.length;
        if (end > wanted.location && start < wanted.end()) {
            const qsizetype from = std::max(wanted.location, start);
            const qsizetype to = std::min(wanted.end(), end);
            // With two pieces of 10, the range {8, 5} gives 2 characters from the first and 3 from
            // the second. An empty range inside a piece adds a slice of length 0, which the
            // constructor drops.
            pieces.push_back({piece.chunk, piece.offset + (from - start), to - from});
        }
        if (end >= wanted.end()) break;
        start = end;
    }
    return TextSnapshot(std::move(pieces));
}

QStringView TextSnapshot::view(QString &scratch) const {
    if (m_pieces.empty()) return {};
    if (m_pieces.size() == 1) return QStringView(m_pieces.front().chunk).sliced(m_pieces.front().offset, m_length);
    // Memory already touched fills many times faster than fresh pages; room to spare keeps a
    // text that grew by a few keystrokes fitting.
    if (!scratch.isDetached() || scratch.capacity() < m_length) {
        // Letting go of the old string first keeps reserve() from copying characters that are
        // about to be overwritten.
        scratch = QString();
        scratch.reserve(m_length + m_length / 16);
    }
    scratch.resize(m_length);
    copyTo(reinterpret_cast<char16_t *>(scratch.data()));
    return scratch;
}

void TextSnapshot::copyTo(char16_t *out) const {
    for (const Piece &piece : m_pieces) {
        std::memcpy(out, piece.chunk.utf16() + piece.offset, piece.length * sizeof(char16_t));
        out += piece.length;
    }
}

QString TextSnapshot::toString() const {
    if (m_pieces.empty()) return {};
    // Only a piece covering its whole chunk can be returned as it is; a slice has to be copied
    // out.
    if (m_pieces.size() == 1 && m_pieces.front().offset == 0 &&
        m_pieces.front().length == m_pieces.front().chunk.size())
        return m_pieces.front().chunk;
    QString result(m_length, Qt::Uninitialized);
    copyTo(reinterpret_cast<char16_t *>(result.data()));
    return result;
}
