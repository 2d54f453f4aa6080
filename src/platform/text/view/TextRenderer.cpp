// Row-by-row drawing of a text layout with selection and caret.
#include "platform/text/view/TextRenderer.h"

#include "platform/text/view/TextLayoutManager.h"

#include <QPainter>

namespace {

// Paints the blocks that forEachBlock lays out for a rectangle: the selection first, then the text
// over it, then the caret on top. Selection and caret arrive as text offsets and are converted to
// layout positions for each block, because composed text shifts the two apart. fillSelection
// intersects the selection with each row, so a selection of 5 to 15 over rows 0 to 10 and 10 to 20
// paints 5 to 10 and 10 to 15.
void fillSelection(QPainter &painter, const LaidOutBlock &laidOut, const QPointF &origin, const TextRange &selection,
                   const QColor &color, qreal containerWidth) {
    const LineLayout::Block &block = *laidOut.block;
    const QTextLayout &layout = *laidOut.layout;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine row = layout.lineAt(i);
        const qsizetype rowStart = laidOut.blockStart + LineLayout::fromLayoutPosition(block, row.textStart());
        const qsizetype rowEnd =
            laidOut.blockStart + LineLayout::fromLayoutPosition(block, row.textStart() + row.textLength());
        const qsizetype from = std::max(selection.location, rowStart);
        const qsizetype to = std::min(selection.end(), rowEnd);
        const qreal top = origin.y() + row.y();
        if (from < to) {
            const qreal x1 = row.cursorToX(LineLayout::toLayoutPosition(block, from - laidOut.blockStart));
            const qreal x2 = row.cursorToX(LineLayout::toLayoutPosition(block, to - laidOut.blockStart));
            // In right-to-left text x2 can be left of x1, hence the minimum and the absolute
            // width.
            painter.fillRect(QRectF(origin.x() + std::min(x1, x2), top, std::abs(x2 - x1), row.height()), color);
        }
        const bool lastRow = laidOut.lastInLine && i == layout.lineCount() - 1;
        // A selected line break is shown by filling the rest of the row. For "ab\n" at 0 the
        // selection 0 to 3 does this and 0 to 2 does not.
        if (lastRow && selection.end() > laidOut.lineContentEnd && selection.location <= laidOut.lineContentEnd &&
            laidOut.lineEnd > laidOut.lineContentEnd) {
            const qreal x =
                row.cursorToX(LineLayout::toLayoutPosition(block, laidOut.lineContentEnd - laidOut.blockStart));
            painter.fillRect(QRectF(origin.x() + x, top, std::max<qreal>(containerWidth - x, 0), row.height()), color);
        }
    }
}

} // namespace

void TextRenderer::draw(TextLayoutManager &layout, QPainter &painter, const QRectF &rect, const QPointF &origin,
                        const Options &options) {
    const qreal width = layout.textContainer().width;
    const Preedit &preedit = layout.preedit();
    // rect is in container coordinates, while the painter needs the clip moved by origin.
    const QRectF clip = rect.translated(origin);
    layout.forEachBlock(rect, [&](const LaidOutBlock &laidOut) {
        const QPointF blockOrigin = origin + laidOut.origin;
        const LineLayout::Block &block = *laidOut.block;
        const TextRange &selection = options.selection;
        if (!selection.isEmpty() && selection.location <= laidOut.lineEnd && selection.end() > laidOut.blockStart)
            fillSelection(painter, laidOut, blockOrigin, selection, options.selectionColor, width);

        // Set for each block, since drawing the caret changes the pen.
        painter.setPen(options.textColor);
        laidOut.layout->draw(&painter, blockOrigin, {}, clip);

        if (options.caret >= 0 && laidOut.line == options.caretLine) {
            const qsizetype inLine = std::min(options.caret, laidOut.lineContentEnd);
            const qsizetype blockEnd = laidOut.blockStart + block.length;
            // At a border between blocks the caret belongs to the later one: with blocks 0 to 40
            // and 40 to 80, offset 40 is drawn by the second. Only the line's last block accepts
            // its own end.
            if (inLine >= laidOut.blockStart && (inLine < blockEnd || laidOut.lastInLine)) {
                int position = LineLayout::toLayoutPosition(block, inLine - laidOut.blockStart);
                if (preedit.isActive() && options.caret == preedit.offset && block.preeditPosition >= 0)
                    position = block.preeditPosition + preedit.cursor;
                painter.setPen(options.caretColor);
                laidOut.layout->drawCursor(&painter, blockOrigin, position, int(std::ceil(options.caretWidth)));
            }
        }
        return true;
    });
}
