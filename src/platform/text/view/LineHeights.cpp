// Line heights kept as partition starts, so a height change shifts later tops lazily.
#include "platform/text/view/LineHeights.h"

LineHeights::LineHeights() : m_tops(256, qsizetype(1) << 16) {}

void LineHeights::setHeight(qsizetype line, qsizetype height) {
    Q_ASSERT(line >= 0 && line < count() && height > 0);
    m_tops.insertText(line, height - this->height(line));
}

void LineHeights::replace(qsizetype first, qsizetype removed, std::span<const qsizetype> heights) {
    Q_ASSERT(first >= 0 && removed >= 1 && first + removed <= count() && !heights.empty());
    const qsizetype oldHeight = top(first + removed) - top(first);
    // Merge the removed lines into the first, resize it to the new total, then split it again.
    m_tops.removePartitions(first + 1, removed - 1);
    qsizetype newHeight = 0;
    for (qsizetype height : heights) newHeight += height;
    m_tops.insertText(first, newHeight - oldHeight);
    if (heights.size() == 1) return;
    std::vector<qsizetype> tops;
    tops.reserve(heights.size() - 1);
    qsizetype y = top(first);
    for (size_t i = 0; i + 1 < heights.size(); ++i) {
        y += heights[i];
        tops.push_back(y);
    }
    m_tops.insertPartitions(first + 1, tops);
}
