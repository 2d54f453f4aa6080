// Piece lookup, in-place edits of owned blocks and remaking of shared ones.
#include "platform/text/core/TextBuffer.h"

#include "platform/memory/HugePages.h"

#include <cstring>

TextBuffer::TextBuffer(qsizetype pieceSize, qsizetype pieceSlack)
    : m_pieceSize(std::max<qsizetype>(pieceSize, 1)), m_pieceSlack(std::max<qsizetype>(pieceSlack, 0)) {}

qsizetype TextBuffer::pieceAt(qsizetype offset) const {
    // The last piece starting at or before offset; offset == length belongs to the last piece.
    const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), offset);
    return std::max<qsizetype>(0, qsizetype(after - m_starts.begin()) - 1);
}

char16_t TextBuffer::at(qsizetype offset) const {
    Q_ASSERT(offset >= 0 && offset < m_length);
    qsizetype i = m_lastPiece;
    if (i >= pieceCount() || offset < m_starts[size_t(i)] || offset >= m_starts[size_t(i)] + m_pieces[size_t(i)].length)
        m_lastPiece = i = pieceAt(offset);
    const Piece &piece = m_pieces[size_t(i)];
    return piece.chunk.utf16()[piece.offset + offset - m_starts[size_t(i)]];
}

QString TextBuffer::text(qsizetype from, qsizetype count) const {
    QString result(count, Qt::Uninitialized);
    HugePages::advise(result.constData(), count * qsizetype(sizeof(char16_t)));
    char16_t *out = reinterpret_cast<char16_t *>(result.data());
    forEachSegment(from, count, [&out](QStringView segment) {
        std::memcpy(out, segment.utf16(), size_t(segment.size()) * sizeof(char16_t));
        out += segment.size();
    });
    return result;
}

QString TextBuffer::joined() const {
    if (m_pieces.size() == 1 && m_pieces.front().offset == 0 && m_pieces.front().length == m_pieces.front().chunk.size()) {
        m_writable.front() = false;
        return m_pieces.front().chunk;
    }
    return text(0, m_length);
}

TextSnapshot TextBuffer::snapshot(qsizetype from, qsizetype count) const {
    Q_ASSERT(from >= 0 && count >= 0 && from + count <= m_length);
    std::vector<Piece> pieces;
    if (count == 0) return {};
    const qsizetype first = pieceAt(from);
    const qsizetype last = pieceAt(from + count - 1);
    pieces.reserve(size_t(last - first + 1));
    for (qsizetype i = first; i <= last; ++i) {
        m_writable[size_t(i)] = false;
        const Piece &piece = m_pieces[size_t(i)];
        const qsizetype start = std::max(from, m_starts[size_t(i)]);
        const qsizetype end = std::min(from + count, m_starts[size_t(i)] + piece.length);
        pieces.push_back({piece.chunk, piece.offset + start - m_starts[size_t(i)], end - start});
    }
    return TextSnapshot(std::move(pieces));
}

QString TextBuffer::copyOf(QStringView text, qsizetype capacity) {
    QString copy;
    copy.reserve(capacity);
    // A large copy goes to fresh memory: huge pages make its page faults few.
    HugePages::advise(copy.constData(), capacity * qsizetype(sizeof(char16_t)));
    copy.append(text);
    return copy;
}

void TextBuffer::cut(const QString &block, std::vector<Piece> &into) const {
    const qsizetype total = block.size();
    if (total == 0) return;
    const qsizetype count = total <= 2 * m_pieceSize ? 1 : (total + m_pieceSize - 1) / m_pieceSize;
    const qsizetype size = (total + count - 1) / count;
    for (qsizetype from = 0; from < total; from += size) into.push_back({block, from, std::min(size, total - from)});
}

void TextBuffer::updateStarts(qsizetype from) {
    m_starts.resize(m_pieces.size());
    qsizetype start = from > 0 ? m_starts[size_t(from - 1)] + m_pieces[size_t(from - 1)].length : 0;
    for (size_t i = size_t(from); i < m_pieces.size(); ++i) {
        m_starts[i] = start;
        start += m_pieces[i].length;
    }
}

bool TextBuffer::editInPlace(qsizetype index, qsizetype from, qsizetype removed, QStringView text) {
    Piece &piece = m_pieces[size_t(index)];
    // Only a block made for this piece alone and never handed out may be written. A reference
    // count of one would not be proof enough: the thread that dropped the other reference may
    // have read the block last, and nothing orders that read before this write.
    if (!m_writable[size_t(index)]) return false;
    Q_ASSERT(piece.offset == 0 && piece.length == piece.chunk.size() && piece.chunk.isDetached());
    const qsizetype newLength = piece.length - removed + text.size();
    if (newLength > 2 * m_pieceSize || newLength == 0) return false;
    if (newLength < m_pieceSize / 4 && removed > text.size() && m_pieces.size() > 1) return false; // merge instead
    const QChar *data = piece.chunk.constData();
    if (!text.isEmpty() && text.data() < data + piece.chunk.capacity() && data < text.data() + text.size())
        return false; // the replacement lies in this block, which is about to move
    piece.chunk.replace(from, removed, text.data(), text.size());
    piece.length = newLength;
    return true;
}

void TextBuffer::replace(qsizetype from, qsizetype removed, QStringView text) {
    Q_ASSERT(from >= 0 && removed >= 0 && from + removed <= m_length);
    if (removed == 0 && text.isEmpty()) return;
    if (from == 0 && removed == m_length) {
        adopt(copyOf(text, text.size()));
        return;
    }
    const qsizetype delta = text.size() - removed;
    qsizetype first = pieceAt(from);
    qsizetype last = removed > 0 ? pieceAt(from + removed - 1) : first;
    if (first == last && editInPlace(first, from - m_starts[size_t(first)], removed, text)) {
        for (size_t i = size_t(first) + 1; i < m_starts.size(); ++i) m_starts[i] += delta;
        m_length += delta;
        return;
    }
    const Piece &head = m_pieces[size_t(first)];
    const Piece &tail = m_pieces[size_t(last)];
    const QStringView kept = QStringView(head.chunk).sliced(head.offset, from - m_starts[size_t(first)]);
    const qsizetype tailFrom = from + removed - m_starts[size_t(last)];
    const QStringView rest = QStringView(tail.chunk).sliced(tail.offset + tailFrom, tail.length - tailFrom);
    QString rebuilt = copyOf(kept, kept.size() + text.size() + rest.size() + m_pieceSlack);
    rebuilt.append(text);
    rebuilt.append(rest);
    // Small leftovers join a neighbour, so deleting never leaves a trail of tiny pieces.
    if (rebuilt.size() < m_pieceSize / 4) {
        if (last + 1 < pieceCount()) {
            const Piece &next = m_pieces[size_t(++last)];
            rebuilt.append(QStringView(next.chunk).sliced(next.offset, next.length));
        } else if (first > 0) {
            const Piece &previous = m_pieces[size_t(--first)];
            rebuilt.prepend(QStringView(previous.chunk).sliced(previous.offset, previous.length));
        }
    }
    std::vector<Piece> replacement;
    cut(rebuilt, replacement);
    rebuilt = QString(); // the pieces alone hold it now, so a single one may edit it in place
    m_pieces.erase(m_pieces.begin() + first, m_pieces.begin() + last + 1);
    m_writable.erase(m_writable.begin() + first, m_writable.begin() + last + 1);
    // A block cut into several pieces is shared among them.
    m_writable.insert(m_writable.begin() + first, replacement.size(), replacement.size() == 1);
    m_pieces.insert(m_pieces.begin() + first, std::make_move_iterator(replacement.begin()),
                    std::make_move_iterator(replacement.end()));
    m_length += delta;
    updateStarts(first);
}

void TextBuffer::adopt(QString text) {
    // Static or raw data (QString::fromRawData) belongs to someone else: keep a copy instead.
    if (!text.isEmpty() && !text.data_ptr().isMutable()) text = QString(text.constData(), text.size());
    m_pieces.clear();
    cut(text, m_pieces);
    m_writable.assign(m_pieces.size(), false); // the caller still holds the string
    text = QString();
    m_length = 0;
    for (const Piece &piece : m_pieces) m_length += piece.length;
    m_lastPiece = 0;
    updateStarts(0);
}

QString TextBuffer::check() const {
    if (m_starts.size() != m_pieces.size() || m_writable.size() != m_pieces.size())
        return QStringLiteral("starts, flags and pieces differ in number");
    qsizetype start = 0;
    for (size_t i = 0; i < m_pieces.size(); ++i) {
        const Piece &piece = m_pieces[i];
        if (m_starts[i] != start) return QStringLiteral("piece %1 starts at %2, not %3").arg(i).arg(m_starts[i]).arg(start);
        if (piece.length <= 0) return QStringLiteral("piece %1 is empty").arg(i);
        if (piece.offset < 0 || piece.offset + piece.length > piece.chunk.size())
            return QStringLiteral("piece %1 lies outside its block").arg(i);
        if (piece.length > 2 * m_pieceSize) return QStringLiteral("piece %1 holds %2 characters").arg(i).arg(piece.length);
        start += piece.length;
    }
    if (start != m_length) return QStringLiteral("pieces hold %1 characters, not %2").arg(start).arg(m_length);
    return {};
}
