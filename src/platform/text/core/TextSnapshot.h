// An immutable copy of a text made of shared pieces: cheap to take, safe to hand to another thread.
#pragma once

#include "platform/text/core/TextRange.h"

#include <QString>
#include <vector>

// Pieces are read-only views into strings that nobody changes any more; copying a snapshot
// copies no characters. Any thread may read a snapshot; each thread holds its own copy.
class TextSnapshot {
public:
    struct Piece {
        QString chunk;
        qsizetype offset = 0;
        qsizetype length = 0;
    };

    TextSnapshot() = default;
    explicit TextSnapshot(QString text);
    // Empty pieces are dropped; each piece must lie inside its chunk.
    explicit TextSnapshot(std::vector<Piece> pieces);

    qsizetype length() const { return m_length; }
    bool isEmpty() const { return m_length == 0; }
    const std::vector<Piece> &pieces() const { return m_pieces; }

    // The characters of the range (clamped to the text), sharing the same memory.
    TextSnapshot mid(TextRange range) const;
    // One contiguous string: the chunk itself when a single piece covers all of it, else a copy.
    QString toString() const;
    // The characters as one view: a single piece as it is, several joined into scratch, whose
    // memory is reused when it is large enough and not shared. Valid while both live unchanged.
    QStringView view(QString &scratch) const;

private:
    // Writes the characters, in order, to out (room for length() units).
    void copyTo(char16_t *out) const;

    std::vector<Piece> m_pieces;
    qsizetype m_length = 0;
};
