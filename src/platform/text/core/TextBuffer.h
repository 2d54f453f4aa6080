// The UTF-16 characters of a text storage, as pieces of shared strings.
#pragma once

#include "platform/text/core/TextSnapshot.h"

#include <QString>
#include <QStringView>
#include <algorithm>
#include <vector>

// The text is a list of pieces, each a slice of a string ("block"). A block one piece owns alone,
// made by an edit and not handed out since, is edited in place; a block handed to a snapshot, or
// cut into several pieces as a text taken over whole is, is never written: the piece an edit
// touches is remade first. So a snapshot is a
// copy of the piece list, a whole text is taken over without a copy, and the text is kept once.
// Pieces hold at most 2 × pieceSize characters and, when a deletion remakes one, at least
// pieceSize / 4 unless it has no neighbour. Offsets are asserted to be inside the text.
class TextBuffer {
public:
    // pieceSlack: room a remade piece gets, so the keystrokes after it fit in place.
    explicit TextBuffer(qsizetype pieceSize = qsizetype(1) << 16, qsizetype pieceSlack = 256);

    qsizetype length() const { return m_length; }
    char16_t at(qsizetype offset) const;
    // Calls visit(QStringView) on the range's characters in order, piece by piece.
    template <typename Visit>
    void forEachSegment(qsizetype from, qsizetype count, Visit &&visit) const;
    QString text(qsizetype from, qsizetype count) const;
    // The whole text as one string: the block itself when one piece covers all of it, else a copy.
    QString joined() const;
    // The range's characters, sharing the blocks.
    TextSnapshot snapshot(qsizetype from, qsizetype count) const;

    void replace(qsizetype from, qsizetype removed, QStringView text);
    // Replaces everything with the string, cut into pieces over its own memory (no copy).
    void adopt(QString text);

    qsizetype pieceCount() const { return qsizetype(m_pieces.size()); }
    // Describes the first broken invariant, or returns an empty string.
    QString check() const;

private:
    using Piece = TextSnapshot::Piece;
    qsizetype pieceAt(qsizetype offset) const;
    bool editInPlace(qsizetype index, qsizetype from, qsizetype removed, QStringView text);
    void cut(const QString &block, std::vector<Piece> &into) const;
    // The text in a new string with room for capacity units.
    static QString copyOf(QStringView text, qsizetype capacity);
    void updateStarts(qsizetype from);

    std::vector<Piece> m_pieces;
    // Per piece: its block was made for it alone and never handed out (snapshot, joined), so it
    // may be edited in place.
    mutable std::vector<bool> m_writable;
    std::vector<qsizetype> m_starts;
    qsizetype m_length = 0;
    mutable qsizetype m_lastPiece = 0; // where the previous at() looked: reads come in runs
    qsizetype m_pieceSize;
    qsizetype m_pieceSlack;
};

template <typename Visit>
void TextBuffer::forEachSegment(qsizetype from, qsizetype count, Visit &&visit) const {
    Q_ASSERT(from >= 0 && count >= 0 && from + count <= m_length);
    for (qsizetype i = count > 0 ? pieceAt(from) : 0; count > 0; ++i) {
        const Piece &piece = m_pieces[size_t(i)];
        const qsizetype skip = from - m_starts[size_t(i)];
        const qsizetype take = std::min(count, piece.length - skip);
        visit(QStringView(piece.chunk).sliced(piece.offset + skip, take));
        from += take;
        count -= take;
    }
}
