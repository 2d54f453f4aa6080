// A gap buffer of plain values: inserting or deleting next to the last edit moves almost nothing.
#pragma once

#include "platform/memory/HugePages.h"

#include <QtGlobal>
#include <algorithm>
#include <cstring>
#include <type_traits>
#include <vector>

// Elements [0, gapStart) and [gapStart + gapLength, body size) are the contents, in order.
// Indices passed in must be in range (asserted); growth leaves a gap of at least minimumGap and
// about length / 8, but never more than maximumGap beyond what the insertion needs.
template <typename T>
class SplitVector {
    static_assert(std::is_trivially_copyable_v<T>, "SplitVector moves its elements with memmove");

public:
    explicit SplitVector(qsizetype minimumGap = 64, qsizetype maximumGap = qsizetype(1) << 20)
        : m_minimumGap(std::max<qsizetype>(minimumGap, 1)), m_maximumGap(std::max(maximumGap, m_minimumGap)) {}

    qsizetype length() const { return qsizetype(m_body.size()) - m_gapLength; }
    qsizetype gapStart() const { return m_gapStart; }
    qsizetype gapLength() const { return m_gapLength; }

    T valueAt(qsizetype index) const {
        Q_ASSERT(index >= 0 && index < length());
        return m_body[physical(index)];
    }
    void setValueAt(qsizetype index, T value) {
        Q_ASSERT(index >= 0 && index < length());
        m_body[physical(index)] = value;
    }

    void insert(qsizetype index, T value) { insertFromArray(index, &value, 1); }
    void insertFromArray(qsizetype index, const T *values, qsizetype count) {
        Q_ASSERT(index >= 0 && index <= length() && count >= 0);
        if (count == 0) return;
        roomFor(count);
        moveGapTo(index);
        std::memcpy(m_body.data() + m_gapStart, values, sizeof(T) * count);
        m_gapStart += count;
        m_gapLength -= count;
    }
    void deleteRange(qsizetype index, qsizetype count) {
        Q_ASSERT(index >= 0 && count >= 0 && index + count <= length());
        if (count == 0) return;
        if (index == 0 && count == length()) {
            clear();
            return;
        }
        moveGapTo(index);
        m_gapLength += count;
    }
    void clear() {
        m_body.clear();
        m_gapStart = 0;
        m_gapLength = 0;
    }

    // Adds delta to the elements [from, to); one pass over each side of the gap.
    void rangeAddDelta(qsizetype from, qsizetype to, T delta) {
        Q_ASSERT(from >= 0 && from <= to && to <= length());
        T *body = m_body.data();
        const qsizetype firstEnd = std::min(to, m_gapStart);
        for (qsizetype i = from; i < firstEnd; ++i) body[i] += delta;
        for (qsizetype i = std::max(from, m_gapStart); i < to; ++i) body[i + m_gapLength] += delta;
    }

    // Gap bounds are consistent with the body.
    bool check() const {
        return m_gapStart >= 0 && m_gapLength >= 0 && m_gapStart + m_gapLength <= qsizetype(m_body.size());
    }

private:
    qsizetype physical(qsizetype index) const { return index < m_gapStart ? index : index + m_gapLength; }

    void moveGapTo(qsizetype index) {
        if (index == m_gapStart) return;
        T *body = m_body.data();
        if (index < m_gapStart)
            std::memmove(body + index + m_gapLength, body + index, sizeof(T) * (m_gapStart - index));
        else
            std::memmove(body + m_gapStart, body + m_gapStart + m_gapLength, sizeof(T) * (index - m_gapStart));
        m_gapStart = index;
    }

    void roomFor(qsizetype count) {
        if (m_gapLength >= count) return;
        // Move the gap to the end first so growing the body only appends.
        moveGapTo(length());
        const qsizetype extra = std::clamp(length() / 8, m_minimumGap, m_maximumGap);
        const qsizetype newGap = count + extra;
        const size_t newSize = m_body.size() - size_t(m_gapLength) + size_t(newGap);
        if (newSize > m_body.capacity()) {
            // Huge pages for a large body, asked for before its new part is first written.
            m_body.reserve(newSize);
            HugePages::advise(m_body.data(), qsizetype(m_body.capacity() * sizeof(T)));
        }
        m_body.resize(newSize);
        m_gapLength = newGap;
    }

    std::vector<T> m_body;
    qsizetype m_gapStart = 0;
    qsizetype m_gapLength = 0;
    qsizetype m_minimumGap;
    qsizetype m_maximumGap;
};
