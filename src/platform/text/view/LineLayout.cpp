// Blocks of a logical line: cutting, estimating, laying out and patching them after an edit.
#include "platform/text/view/LineLayout.h"

#include "platform/text/core/TextStorage.h"

#include <QTextOption>
#include <algorithm>

namespace {

// Control characters have no glyph of their own; their Unicode pictures keep offsets unchanged.
void showControlCharacters(QString &text) {
    for (QChar &c : text) {
        const char16_t u = c.unicode();
        // Escape, 0x1B, becomes U+241B. Tab stays as it is so that the tab stops set in layOut()
        // apply. Delete lies outside this row and has its own picture.
        if (u < 0x20 && u != u'\t')
            c = QChar(char16_t(0x2400 + u));
        else if (u == 0x7f)
            c = QChar(char16_t(0x2421));
    }
}

// Tells whether a cut before c would part it from what it belongs to: the second half of a
// surrogate pair, a combining mark, a zero-width joiner or a variation selector.
bool joinsPrevious(QChar c) {
    return c.isLowSurrogate() || c.isMark() || c.unicode() == 0x200D || c.unicode() == 0xFE0F;
}

} // namespace

// Starts with estimated heights and no layouts; layOut() later builds one block at a time and
// corrects its height. Block starts count from the start of the line, and lineStart is passed in
// on each call, so an edit in an earlier line leaves the blocks valid. An empty line still gets
// one block of length 0.
LineLayout::LineLayout(const TextStorage &storage, qsizetype lineStart, qsizetype length, const LayoutStyle &style)
    : m_length(length) {
    split(0, length, storage, lineStart, style, m_blocks);
    recomputeStartsAndHeight();
}

qsizetype LineLayout::blockTop(int index) const {
    qsizetype top = 0;
    for (int i = 0; i < index; ++i) top += m_blocks[size_t(i)].height;
    return top;
}

// Finds the last block starting at or before offset. With blocks at 0 and 4000, offset 3999 gives
// block 0 and 4000 gives block 1; the end of the line belongs to the last block.
int LineLayout::blockForOffset(qsizetype offset) const {
    const auto it = std::upper_bound(m_blocks.begin(), m_blocks.end(), offset,
                                     [](qsizetype value, const Block &block) { return value < block.start; });
    return std::max(0, int(it - m_blocks.begin()) - 1);
}

// With heights 100 and 50, y 99 gives block 0 and y 100 gives block 1. A y above the line gives
// the first block, one below it the last.
int LineLayout::blockAtY(qsizetype y) const {
    qsizetype top = 0;
    for (int i = 0; i < blockCount(); ++i) {
        top += m_blocks[size_t(i)].height;
        if (y < top) return i;
    }
    return blockCount() - 1;
}

bool LineLayout::hasLayouts() const {
    return std::any_of(m_blocks.begin(), m_blocks.end(), [](const Block &block) { return block.layout != nullptr; });
}

void LineLayout::dropLayouts() {
    // The heights stay, so nothing moves until a block is laid out again.
    for (Block &block : m_blocks) block.layout.reset();
}

void LineLayout::dropLayouts(qsizetype from, qsizetype to) {
    // A block that starts exactly at to is dropped as well.
    for (int i = blockForOffset(from); i < blockCount() && m_blocks[size_t(i)].start <= to; ++i)
        m_blocks[size_t(i)].layout.reset();
}

// Maps a storage offset to a position in the layout, which also contains the preedit text. With 3
// preedit characters at 5, offset 5 stays 5, before the preedit, and 6 becomes 9.
int LineLayout::toLayoutPosition(const Block &block, qsizetype offsetInBlock) {
    if (block.preeditPosition >= 0 && offsetInBlock > block.preeditPosition)
        return int(offsetInBlock) + block.preeditLength;
    return int(offsetInBlock);
}

qsizetype LineLayout::fromLayoutPosition(const Block &block, int position) {
    if (block.preeditPosition < 0 || position <= block.preeditPosition) return position;
    // Positions inside the preedit have no storage offset and fall back to where it is inserted:
    // with 3 characters at 5, positions 6 and 7 give 5, and 9 gives 6.
    if (position < block.preeditPosition + block.preeditLength) return block.preeditPosition;
    return position - block.preeditLength;
}

bool LineLayout::layOut(int index, const TextStorage &storage, qsizetype lineStart, const LayoutStyle &style,
                        const Preedit &preedit) {
    Block &block = m_blocks[size_t(index)];
    const qsizetype blockStart = lineStart + block.start;
    QString text = storage.substring({blockStart, block.length});
    showControlCharacters(text);

    auto layout = std::make_unique<QTextLayout>(text, style.font);
    // Cleared first, since the block may have shown a preedit in its previous layout.
    block.preeditPosition = -1;
    block.preeditLength = 0;
    QList<QTextLayout::FormatRange> formats;
    const qsizetype preeditOffset = preedit.offset - lineStart;
    // An offset equal to m_length counts, so composing at the end of the line works. At a boundary
    // between blocks, blockForOffset() picks a single one, so the preedit is not shown twice.
    if (preedit.isActive() && preeditOffset >= 0 && preeditOffset <= m_length &&
        blockForOffset(preeditOffset) == index) {
        block.preeditPosition = int(preeditOffset - block.start);
        block.preeditLength = int(preedit.text.size());
        layout->setPreeditArea(block.preeditPosition, preedit.text);
        for (QTextLayout::FormatRange range : preedit.formats) {
            range.start += block.preeditPosition;
            formats.append(range);
        }
    }

    // Attribute runs that differ from the plain style become formats.
    for (qsizetype offset = blockStart; offset < blockStart + block.length;) {
        TextRange run;
        const TextAttributes attributes = storage.attributesAt(offset, &run);
        // A run may reach past the block, so its end is cut to the block's.
        const qsizetype runEnd = std::min(run.end(), blockStart + block.length);
        // An empty run would not move offset forward, and the loop would not end.
        if (runEnd <= offset) break;
        const bool otherFont = attributes.font && *attributes.font != style.font;
        if (otherFont || attributes.foregroundColor) {
            QTextLayout::FormatRange range;
            range.start = toLayoutPosition(block, offset - blockStart);
            // Both ends are mapped, so a run around the preedit covers it too: with 3 characters
            // at 5, the run from 2 to 8 starts at 2 and has length 9.
            range.length = toLayoutPosition(block, runEnd - blockStart) - range.start;
            if (otherFont) range.format.setFont(*attributes.font, QTextCharFormat::FontPropertiesAll);
            if (attributes.foregroundColor) range.format.setForeground(*attributes.foregroundColor);
            formats.append(range);
        }
        offset = runEnd;
    }
    layout->setFormats(formats);

    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTabStopDistance(style.tabStopDistance);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    qreal y = 0;
    for (;;) {
        QTextLine line = layout->createLine();
        if (!line.isValid()) break;
        line.setLeadingIncluded(true);
        line.setLineWidth(style.wrapWidth);
        line.setPosition(QPointF(style.padding, y));
        y += line.height();
    }
    layout->endLayout();
    block.layout = std::move(layout);

    // At least half a row, so a block has a positive height even if its rows add up to nothing.
    const qsizetype height = LineHeights::toUnits(std::max(y, style.rowHeight / 2));
    if (height == block.height) return false;
    // Adjusts the total by the difference, which keeps it the sum of the block heights without a
    // pass over them. Returning true tells the caller that the line's height has changed.
    m_height += height - block.height;
    block.height = height;
    return true;
}

qsizetype LineLayout::cutPoint(qsizetype from, qsizetype to, const TextStorage &storage, qsizetype lineStart) const {
    // At most to - 1, so something is left after the cut.
    const qsizetype target = std::min(from + kTargetBlock, to - 1);
    // After a space the row would likely break anyway, so the cut does not show.
    for (qsizetype p = target; p > std::max(from + 1, target - 256); --p) {
        const QChar c = storage.characterAt(lineStart + p - 1);
        // The space stays at the end of the earlier block. The search looks back over at most 256
        // positions.
        if (c == u' ' || c == u'\t') return p;
    }
    // Never between the halves of a surrogate pair or before a combining mark.
    qsizetype p = target;
    // Takes at most 32 steps back and stops at from + 1, so the block before the cut is not empty
    // and the loop in split() moves on.
    for (int i = 0; i < 32 && p > from + 1 && joinsPrevious(storage.characterAt(lineStart + p)); ++i) --p;
    return p;
}

void LineLayout::split(qsizetype from, qsizetype to, const TextStorage &storage, qsizetype lineStart,
                       const LayoutStyle &style, std::vector<Block> &out) const {
    while (to - from > kMaximumBlock) {
        const qsizetype cut = cutPoint(from, to, storage, lineStart);
        Block block;
        block.start = from;
        block.length = cut - from;
        block.height = style.estimateUnits(block.length);
        out.push_back(std::move(block));
        from = cut;
    }
    // Whatever remains, even an empty range, becomes the last block, so the caller gets at least
    // one.
    Block block;
    block.start = from;
    block.length = to - from;
    block.height = style.estimateUnits(block.length);
    out.push_back(std::move(block));
}

bool LineLayout::applyEdit(qsizetype offset, qsizetype removed, qsizetype inserted, qsizetype newLength,
                           const TextStorage &storage, qsizetype lineStart, const LayoutStyle &style) {
    // The storage already holds the new text, while offset and removed refer to the old line. If
    // the lengths do not add up, the blocks are left untouched.
    if (offset < 0 || removed < 0 || offset + removed > m_length || m_length - removed + inserted != newLength)
        return false;
    int first = blockForOffset(offset);
    int last = blockForOffset(offset + removed);
    // A removal that ends where a block starts does not touch that block: with blocks at 0 and
    // 4000, removing 10 characters at 3990 changes just the first.
    if (last > first && m_blocks[size_t(last)].start == offset + removed) --last;
    qsizetype from = m_blocks[size_t(first)].start;
    // from lies before the edit and is the same in old and new offsets; to is in new ones.
    // Removing 5 and inserting 2 in a block from 0 to 4000 gives 3997.
    qsizetype to = m_blocks[size_t(last)].start + m_blocks[size_t(last)].length - removed + inserted;
    // A rest that is too small takes in the next block, or the previous one at the end of the
    // line, so repeated deletions do not leave a trail of tiny blocks.
    if (to - from < kMinimumBlock && blockCount() > 1) {
        if (last + 1 < blockCount()) {
            ++last;
            to += m_blocks[size_t(last)].length;
        } else if (first > 0) {
            --first;
            from = m_blocks[size_t(first)].start;
        }
    }
    qsizetype oldHeight = 0;
    for (int i = first; i <= last; ++i) oldHeight += m_blocks[size_t(i)].height;

    std::vector<Block> replacement;
    split(from, to, storage, lineStart, style, replacement);
    // One block keeps the old height as its estimate, so nothing below moves until it is laid out.
    if (replacement.size() == 1) replacement.front().height = oldHeight;
    m_blocks.erase(m_blocks.begin() + first, m_blocks.begin() + last + 1);
    // Blocks outside first to last keep their layouts; just their starts are renewed below.
    m_blocks.insert(m_blocks.begin() + first, std::make_move_iterator(replacement.begin()),
                    std::make_move_iterator(replacement.end()));
    m_length = newLength;
    recomputeStartsAndHeight();
    return true;
}

// Derives the starts from the lengths and the total from the heights, so it has to run after each
// change to the list of blocks.
void LineLayout::recomputeStartsAndHeight() {
    qsizetype start = 0;
    m_height = 0;
    for (Block &block : m_blocks) {
        block.start = start;
        start += block.length;
        m_height += block.height;
    }
}

QString LineLayout::check() const {
    if (m_blocks.empty()) return QStringLiteral("no blocks");
    qsizetype start = 0;
    qsizetype height = 0;
    for (const Block &block : m_blocks) {
        if (block.start != start) return QStringLiteral("block starts at %1, not %2").arg(block.start).arg(start);
        // An empty block is allowed only as the single block of an empty line.
        if (block.length <= 0 && m_blocks.size() > 1) return QStringLiteral("empty block in a split line");
        if (block.height <= 0) return QStringLiteral("block without height");
        start += block.length;
        height += block.height;
    }
    if (start != m_length) return QStringLiteral("blocks cover %1 of %2").arg(start).arg(m_length);
    if (height != m_height) return QStringLiteral("height %1 kept, blocks sum to %2").arg(m_height).arg(height);
    return {};
}
