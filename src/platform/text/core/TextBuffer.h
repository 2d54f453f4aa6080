// The UTF-16 characters of a text storage in a gap buffer held by a QString.
#pragma once

#include <QString>
#include <QStringView>
#include <utility>

// m_buffer holds [text before the gap][gap][text after the gap]; its size is length + gap.
// A QString owns the memory so a whole text can be taken over without a copy and handed out
// as a snapshot when the gap is empty. Offsets are asserted to be inside the text.
class TextBuffer {
public:
    explicit TextBuffer(qsizetype minimumGap = 256, qsizetype maximumGap = qsizetype(1) << 20);

    qsizetype length() const { return m_buffer.size() - m_gapLength; }
    qsizetype gapStart() const { return m_gapStart; }
    qsizetype gapLength() const { return m_gapLength; }

    char16_t at(qsizetype offset) const {
        Q_ASSERT(offset >= 0 && offset < length());
        return constBody()[offset < m_gapStart ? offset : offset + m_gapLength];
    }
    // The range as up to two views (before and after the gap); valid until the next change.
    std::pair<QStringView, QStringView> segments(qsizetype from, qsizetype count) const;
    QString text(qsizetype from, qsizetype count) const;
    // The whole text; shares the buffer (no copy) while the gap is empty. Otherwise a long text
    // is copied into the memory of the previous snapshot once nobody holds that any more:
    // memory already touched copies many times faster than fresh pages.
    QString snapshot() const;

    // Replaces [from, from + removed) with the text; afterwards the gap starts right after it,
    // so the new characters are contiguous.
    void replace(qsizetype from, qsizetype removed, QStringView text);
    // Replaces everything with the string, keeping its memory when nobody else shares it.
    void adopt(QString text);

    bool check() const;

private:
    const char16_t *constBody() const { return reinterpret_cast<const char16_t *>(m_buffer.constData()); }
    char16_t *body();
    void moveGapTo(qsizetype offset);
    void roomFor(qsizetype count);

    static constexpr qsizetype kRecycledSnapshotMinimum = qsizetype(1) << 16;

    QString m_buffer;
    mutable QString m_spareSnapshot;
    qsizetype m_gapStart = 0;
    qsizetype m_gapLength = 0;
    qsizetype m_minimumGap;
    qsizetype m_maximumGap;
};
