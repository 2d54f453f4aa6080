// Chunk replacement: rebuild the touched chunks from their kept edges and the new text.
#include "platform/text/core/TextChunks.h"

#include <algorithm>

// Keeps a text as a list of separate strings beside a parallel list of their start offsets, and
// answers an edit by building new strings for the touched stretch. An edit finds its chunks by
// binary search over the starts, joins the kept edges with the new text, splits the result again
// and renumbers the starts from there on. Chunks, starts and total length have to change together,
// which check() verifies. The views given to assign() must not point into the chunks, because
// those are dropped first.
void TextChunks::assign(QStringView first, QStringView second) {
    m_chunks.clear();
    m_length = first.size() + second.size();
    appendSplit(first, second, m_chunks);
    updateStarts(0);
}

void TextChunks::appendSplit(QStringView first, QStringView second, std::vector<QString> &into) {
    const qsizetype total = first.size() + second.size();
    if (total == 0) return;
    // Up to 131072 characters stay one chunk; beyond that the count aims at chunkSize each, and
    // size spreads the characters evenly instead of leaving a short rest. For 131073 characters
    // that is 3 chunks of 43691.
    const qsizetype pieces = total <= 2 * chunkSize ? 1 : (total + chunkSize - 1) / chunkSize;
    const qsizetype size = (total + pieces - 1) / pieces;
    for (qsizetype from = 0; from < total; from += size) {
        const qsizetype count = std::min(size, total - from);
        QString chunk;
        chunk.reserve(count);
        if (from < first.size()) chunk.append(first.mid(from, std::min(count, first.size() - from)));
        if (from + count > first.size()) {
            // A chunk across the seam has just taken the end of first, so it reads second from 0;
            // later chunks start further in.
            const qsizetype start = std::max<qsizetype>(0, from - first.size());
            chunk.append(second.mid(start, from + count - first.size() - start));
        }
        into.push_back(std::move(chunk));
    }
}

// Entries before from must still be right, since the sum continues from the last of them.
void TextChunks::updateStarts(qsizetype from) {
    m_starts.resize(m_chunks.size());
    qsizetype start = from > 0 ? m_starts[from - 1] + m_chunks[from - 1].size() : 0;
    for (size_t i = size_t(from); i < m_chunks.size(); ++i) {
        m_starts[i] = start;
        start += m_chunks[i].size();
    }
}

qsizetype TextChunks::chunkAt(qsizetype offset) const {
    // The last chunk starting at or before offset; offset == length belongs to the last chunk.
    const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), offset);
    return std::max<qsizetype>(0, qsizetype(after - m_starts.begin()) - 1);
}

void TextChunks::replace(qsizetype from, qsizetype removed, QStringView text) {
    Q_ASSERT(from >= 0 && removed >= 0 && from + removed <= m_length);
    if (removed == 0 && text.isEmpty()) return;
    if (m_chunks.empty()) {
        assign(text);
        return;
    }
    const qsizetype end = from + removed;
    qsizetype first = chunkAt(from);
    // The last removed character picks the chunk, not end: a deletion that stops exactly at a
    // chunk's end leaves the next chunk untouched.
    qsizetype last = removed > 0 ? chunkAt(end - 1) : first;
    QString rebuilt;
    // head and tail are views into the old chunks, so they must be copied into rebuilt before the
    // erase below.
    const QStringView head = QStringView(m_chunks[first]).left(from - m_starts[first]);
    const QStringView tail = QStringView(m_chunks[last]).mid(end - m_starts[last]);
    rebuilt.reserve(head.size() + text.size() + tail.size());
    rebuilt.append(head);
    rebuilt.append(text);
    rebuilt.append(tail);
    // Small leftovers join a neighbour, so deleting never leaves a trail of tiny chunks.
    if (rebuilt.size() < chunkSize / 4) {
        if (last + 1 < chunkCount()) {
            rebuilt.append(m_chunks[++last]);
        } else if (first > 0) {
            rebuilt.prepend(m_chunks[--first]);
        }
    }
    std::vector<QString> replacement;
    // Joining a neighbour can exceed the limit, hence the new split. rebuilt is empty only when
    // the whole text was deleted, and then no chunk remains.
    appendSplit(rebuilt, {}, replacement);
    m_chunks.erase(m_chunks.begin() + first, m_chunks.begin() + last + 1);
    m_chunks.insert(m_chunks.begin() + first, std::make_move_iterator(replacement.begin()),
                    std::make_move_iterator(replacement.end()));
    m_length += text.size() - removed;
    updateStarts(first);
}

TextSnapshot TextChunks::snapshot() const {
    std::vector<TextSnapshot::Piece> pieces;
    pieces.reserve(m_chunks.size());
    for (const QString &chunk : m_chunks) pieces.push_back({chunk, 0, chunk.size()});
    return TextSnapshot(std::move(pieces));
}

QString TextChunks::check(QStringView expected) const {
    if (m_starts.size() != m_chunks.size()) return QStringLiteral("starts and chunks differ in number");
    qsizetype start = 0;
    for (size_t i = 0; i < m_chunks.size(); ++i) {
        if (m_starts[i] != start)
            return QStringLiteral("chunk %1 starts at %2, not %3").arg(i).arg(m_starts[i]).arg(start);
        if (m_chunks[i].isEmpty()) return QStringLiteral("chunk %1 is empty").arg(i);
        if (m_chunks[i].size() > 2 * chunkSize + 1 && m_chunks.size() > 1)
            return QStringLiteral("chunk %1 holds %2 characters").arg(i).arg(m_chunks[i].size());
        if (QStringView(m_chunks[i]) != expected.mid(start, m_chunks[i].size()))
            return QStringLiteral("chunk %1 differs from the text").arg(i);
        start += m_chunks[i].size();
    }
    if (start != m_length || m_length != expected.size())
        return QStringLiteral("chunks hold %1 characters, the text %2").arg(start).arg(expected.size());
    return {};
}
