// Gap moves and growth of the UTF-16 text buffer.
#include "platform/text/core/TextBuffer.h"

#include <algorithm>
#include <cstring>

TextBuffer::TextBuffer(qsizetype minimumGap, qsizetype maximumGap)
    : m_minimumGap(std::max<qsizetype>(minimumGap, 1)), m_maximumGap(std::max(maximumGap, m_minimumGap)) {}

char16_t *TextBuffer::body() {
    // Detaches when a snapshot still shares the memory: that snapshot must not change.
    return reinterpret_cast<char16_t *>(m_buffer.data());
}

std::pair<QStringView, QStringView> TextBuffer::segments(qsizetype from, qsizetype count) const {
    Q_ASSERT(from >= 0 && count >= 0 && from + count <= length());
    const char16_t *data = constBody();
    const qsizetype end = from + count;
    if (end <= m_gapStart) return {QStringView(data + from, count), {}};
    if (from >= m_gapStart) return {QStringView(data + from + m_gapLength, count), {}};
    return {QStringView(data + from, m_gapStart - from),
            QStringView(data + m_gapStart + m_gapLength, end - m_gapStart)};
}

QString TextBuffer::text(qsizetype from, qsizetype count) const {
    const auto [first, second] = segments(from, count);
    if (second.isEmpty()) return first.toString();
    QString result(count, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(result.data());
    std::memcpy(out, first.utf16(), first.size() * sizeof(char16_t));
    std::memcpy(out + first.size(), second.utf16(), second.size() * sizeof(char16_t));
    return result;
}

QString TextBuffer::snapshot() const {
    if (m_gapLength == 0) return m_buffer;
    const qsizetype count = length();
    if (count < kRecycledSnapshotMinimum) {
        m_spareSnapshot = QString();
        return text(0, count);
    }
    // Only a string no one else references may be written to; a spare far too large for the
    // text is let go instead.
    if (!m_spareSnapshot.isDetached() || m_spareSnapshot.capacity() < count || m_spareSnapshot.capacity() > 2 * count)
        m_spareSnapshot = QString(count, Qt::Uninitialized);
    m_spareSnapshot.resize(count);
    char16_t *out = reinterpret_cast<char16_t *>(m_spareSnapshot.data());
    const auto [first, second] = segments(0, count);
    std::memcpy(out, first.utf16(), first.size() * sizeof(char16_t));
    if (!second.isEmpty()) std::memcpy(out + first.size(), second.utf16(), second.size() * sizeof(char16_t));
    return m_spareSnapshot;
}

void TextBuffer::moveGapTo(qsizetype offset) {
    if (offset == m_gapStart) return;
    char16_t *data = body();
    if (offset < m_gapStart)
        std::memmove(data + offset + m_gapLength, data + offset, (m_gapStart - offset) * sizeof(char16_t));
    else
        std::memmove(data + m_gapStart, data + m_gapStart + m_gapLength, (offset - m_gapStart) * sizeof(char16_t));
    m_gapStart = offset;
}

void TextBuffer::roomFor(qsizetype count) {
    if (m_gapLength >= count) return;
    const qsizetype textLength = length();
    const qsizetype tail = textLength - m_gapStart;
    const qsizetype newGap = count + std::clamp(textLength / 8, m_minimumGap, m_maximumGap);
    // Capacity the buffer already has (a string decoded with room to spare) takes the gap
    // without reallocating; otherwise an exact reserve grows it by one realloc.
    const qsizetype room = m_buffer.capacity() - m_buffer.data_ptr().freeSpaceAtBegin();
    if (!m_buffer.isDetached() || room < textLength + newGap) m_buffer.reserve(textLength + newGap);
    m_buffer.resize(textLength + newGap);
    char16_t *data = body();
    if (tail > 0) std::memmove(data + m_gapStart + newGap, data + m_gapStart + m_gapLength, tail * sizeof(char16_t));
    m_gapLength = newGap;
}

void TextBuffer::replace(qsizetype from, qsizetype removed, QStringView text) {
    Q_ASSERT(from >= 0 && removed >= 0 && from + removed <= length());
    if (removed == 0 && text.isEmpty()) return;
    const char16_t *data = constBody();
    if (!text.isEmpty() && text.utf16() < data + m_buffer.size() && data < text.utf16() + text.size()) {
        // The replacement lies in this buffer, which the gap move below would shuffle.
        const QString copy = text.toString();
        replace(from, removed, copy);
        return;
    }
    if (from == 0 && removed == length()) {
        // Start over rather than copy a buffer a snapshot may still share.
        m_buffer = QString();
        m_gapStart = 0;
        m_gapLength = 0;
    } else {
        // Grow first: growing moves only what follows the gap, and the gap may be about to
        // travel far (after a load it sits at the very end).
        roomFor(text.size() - removed);
        moveGapTo(from);
        m_gapLength += removed;
    }
    if (text.isEmpty()) return;
    roomFor(text.size());
    std::memcpy(body() + m_gapStart, text.utf16(), text.size() * sizeof(char16_t));
    m_gapStart += text.size();
    m_gapLength -= text.size();
}

void TextBuffer::adopt(QString text) {
    // Static or raw data (QString::fromRawData) belongs to someone else: keep a copy instead.
    if (!text.data_ptr().isMutable()) text = QString(text.constData(), text.size());
    m_buffer = std::move(text);
    m_gapStart = m_buffer.size();
    m_gapLength = 0;
}

bool TextBuffer::check() const {
    return m_gapStart >= 0 && m_gapLength >= 0 && m_gapStart + m_gapLength <= m_buffer.size();
}
