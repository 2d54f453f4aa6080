// The heights of all logical lines, laid out or estimated, with fast top-of-line and line-at-y queries.
#pragma once

#include "platform/memory/HugePages.h"

#include "platform/text/core/Partitioning.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

// Heights are in fixed units (1/64 pixel) and always positive, so line tops strictly ascend.
// count() >= 1 always, like the lines of a text. Changing one height costs time proportional to
// the distance from the previous change, not to the number of lines.
class LineHeights {
public:
    static constexpr qsizetype kUnitsPerPixel = 64;
    static qsizetype toUnits(qreal pixels) {
        return std::max<qsizetype>(qsizetype(std::ceil(pixels * kUnitsPerPixel)), 1);
    }
    static qreal toPixels(qsizetype units) { return qreal(units) / kUnitsPerPixel; }

    LineHeights();

    qsizetype count() const { return m_tops.partitions(); }
    // line in [0, count()]; top(count()) is total().
    qsizetype top(qsizetype line) const { return m_tops.positionFromPartition(line); }
    qsizetype height(qsizetype line) const { return top(line + 1) - top(line); }
    qsizetype total() const { return top(count()); }
    // The line holding y; 0 above the first line, the last line below the end.
    qsizetype lineAt(qsizetype y) const { return m_tops.partitionFromPosition(y); }

    // Replaces everything with these heights (at least one).
    void reset(std::span<const qsizetype> heights) {
        reset(qsizetype(heights.size()), [&](qsizetype line) { return heights[size_t(line)]; });
    }
    // Replaces everything with count lines, heightOf(line) each, without an array of heights.
    template <typename HeightOf>
    void reset(qsizetype count, HeightOf heightOf) {
        Q_ASSERT(count >= 1);
        std::vector<qsizetype> tops;
        tops.reserve(size_t(count - 1));
        HugePages::advise(tops.data(), qsizetype(tops.capacity() * sizeof(qsizetype)));
        qsizetype total = 0;
        for (qsizetype line = 0; line < count; ++line) {
            total += heightOf(line);
            if (line + 1 < count) tops.push_back(total);
        }
        m_tops.reset(total);
        m_tops.insertPartitions(1, tops);
    }
    void setHeight(qsizetype line, qsizetype height);
    // Lines [first, first + removed) become the given lines; removed >= 1, at least one height.
    void replace(qsizetype first, qsizetype removed, std::span<const qsizetype> heights);

    QString check() const { return m_tops.check(); }

private:
    Partitioning m_tops;
};
