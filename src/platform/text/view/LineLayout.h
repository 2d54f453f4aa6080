// One logical line laid out for display: its characters in blocks, each wrapped on its own.
#pragma once

#include "platform/text/view/LayoutStyle.h"
#include "platform/text/core/TextRange.h"

#include <QTextLayout>
#include <memory>
#include <vector>

class TextStorage;

// A line longer than kMaximumBlock is cut into blocks of about kTargetBlock characters, at a
// space where one is near, so a keystroke re-lays one block instead of the whole line and a long
// line is laid out only where it is seen. Offsets here are relative to the line's start; the
// line's length excludes its line break. Blocks cover [0, length()) in order; an empty line has
// one empty block. Heights are in LineHeights units; a block not laid out has an estimate.
class LineLayout {
public:
    static constexpr qsizetype kTargetBlock = 2048;
    static constexpr qsizetype kMaximumBlock = 4096;
    static constexpr qsizetype kMinimumBlock = 256;

    struct Block {
        qsizetype start = 0;
        qsizetype length = 0;
        qsizetype height = 0;
        std::unique_ptr<QTextLayout> layout;
        int preeditPosition = -1; // where the layout holds a pre-edit, in block offsets
        int preeditLength = 0;
    };

    LineLayout(const TextStorage &storage, qsizetype lineStart, qsizetype length, const LayoutStyle &style);
    Q_DISABLE_COPY_MOVE(LineLayout)

    qsizetype length() const { return m_length; }
    qsizetype height() const { return m_height; }
    int blockCount() const { return int(m_blocks.size()); }
    const Block &block(int index) const { return m_blocks[size_t(index)]; }
    qsizetype blockTop(int index) const;
    // The last block starting at or before offset (so a block boundary belongs to the later block).
    int blockForOffset(qsizetype offset) const;
    // The block holding y (units from the line's top), clamped to the blocks.
    int blockAtY(qsizetype y) const;
    bool isLaidOut(int index) const { return m_blocks[size_t(index)].layout != nullptr; }
    bool hasLayouts() const;

    // Builds the block's QTextLayout; returns true when the line's height changed.
    bool layOut(int index, const TextStorage &storage, qsizetype lineStart, const LayoutStyle &style,
                const Preedit &preedit);
    void dropLayouts();
    void dropLayout(int index) { m_blocks[size_t(index)].layout.reset(); }
    // Drops the layouts of the blocks that meet [from, to] (inclusive ends).
    void dropLayouts(qsizetype from, qsizetype to);
    // Characters [offset, offset + removed) became `inserted` characters; blocks around them are
    // merged or split again as needed. Returns false when the result would not match newLength,
    // and the caller then rebuilds the line.
    bool applyEdit(qsizetype offset, qsizetype removed, qsizetype inserted, qsizetype newLength,
                   const TextStorage &storage, qsizetype lineStart, const LayoutStyle &style);

    // Offsets inside a block and positions in its QTextLayout differ by the pre-edit it shows.
    static int toLayoutPosition(const Block &block, qsizetype offsetInBlock);
    static qsizetype fromLayoutPosition(const Block &block, int position);

    QString check() const;

private:
    // Appends blocks covering [from, to) of the line.
    void split(qsizetype from, qsizetype to, const TextStorage &storage, qsizetype lineStart, const LayoutStyle &style,
               std::vector<Block> &out) const;
    qsizetype cutPoint(qsizetype from, qsizetype to, const TextStorage &storage, qsizetype lineStart) const;
    void recomputeStartsAndHeight();

    std::vector<Block> m_blocks;
    qsizetype m_length = 0;
    qsizetype m_height = 0;
};
