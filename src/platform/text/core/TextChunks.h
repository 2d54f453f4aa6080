// A second copy of a long text in chunks that are never changed once made, for cheap snapshots.
#pragma once

#include "platform/text/core/TextSnapshot.h"

#include <QStringView>
#include <vector>

// A snapshot shares the chunks; an edit replaces only the chunks it touches with new ones, so a
// snapshot held by another thread never sees a change. Chunks hold between about chunkSize / 4
// and 2 × chunkSize characters (a text shorter than that is one chunk). Main thread only.
class TextChunks {
public:
    static constexpr qsizetype chunkSize = qsizetype(1) << 16;

    // Starts over with the text given as up to two parts (a gap buffer's two sides).
    void assign(QStringView first, QStringView second = {});
    // Replaces [from, from + removed) with the text; offsets must lie inside the text.
    void replace(qsizetype from, qsizetype removed, QStringView text);

    qsizetype length() const { return m_length; }
    qsizetype chunkCount() const { return qsizetype(m_chunks.size()); }
    TextSnapshot snapshot() const;

    // Describes the first broken invariant against the expected text, or returns an empty string.
    QString check(QStringView expected) const;

private:
    qsizetype chunkAt(qsizetype offset) const;
    // Splits the joined parts into chunks of at most 2 × chunkSize.
    static void appendSplit(QStringView first, QStringView second, std::vector<QString> &into);
    void updateStarts(qsizetype from);

    std::vector<QString> m_chunks;
    std::vector<qsizetype> m_starts;
    qsizetype m_length = 0;
};
