// Lays out a text storage lazily, line by line, for a text view and its ruler.
#pragma once

#include "platform/text/view/LayoutStyle.h"
#include "platform/text/view/LineHeights.h"
#include "platform/text/view/LineLayout.h"
#include "platform/text/view/TextContainer.h"
#include "platform/text/core/TextEdit.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <functional>
#include <map>
#include <memory>

class TextStorage;

// One wrapped row of a line, in container coordinates. rect spans the container's width;
// characterRange of a line's last row includes its line break.
struct LineFragment {
    QRectF rect;
    QRectF usedRect;
    TextRange characterRange;
    bool isValid() const { return !rect.isNull(); }
};

// One laid-out block met while walking a rectangle: what drawing needs.
struct LaidOutBlock {
    const QTextLayout *layout = nullptr;
    const LineLayout::Block *block = nullptr;
    QPointF origin; // container coordinates of the layout's origin
    qsizetype line = 0;
    qsizetype blockStart = 0;     // text offset of the block's first character
    qsizetype lineContentEnd = 0; // text offset where the line's characters end
    qsizetype lineEnd = 0;        // text offset after the line break
    bool lastInLine = false;
};

// Every logical line has a height: exact once laid out, estimated from its length before. A
// QTextLayout is built only for what is asked for (drawn, hit-tested, measured), and only a
// limited number of lines keep theirs, the ones nearest to the last request. The heights of the
// lines far away stay, so the document's height is known without laying it out. Coordinates are
// those of the text container: x from 0 to its width, y from 0 at the top of the first line.
// Queries lay out what they touch and may therefore correct heights below the point asked for.
class TextLayoutManager : public QObject {
    Q_OBJECT

public:
    explicit TextLayoutManager(QObject *parent = nullptr);
    ~TextLayoutManager() override;
    Q_DISABLE_COPY_MOVE(TextLayoutManager)

    // Follows the storage's edits; the storage must outlive its use here or be set to nullptr.
    void setTextStorage(TextStorage *storage);
    TextStorage *textStorage() const;

    const TextContainer &textContainer() const { return m_container; }
    void setTextContainer(const TextContainer &container);
    void setContainerWidth(qreal width);
    QFont defaultFont() const { return m_style.font; }
    // The font of characters without one of their own, and of the empty last line.
    void setDefaultFont(const QFont &font);
    qreal tabStopDistance() const { return m_style.tabStopDistance; }
    void setTabStopDistance(qreal distance);
    qreal defaultLineHeight() const { return m_style.rowHeight; }
    static qreal defaultLineHeight(const QFont &font);
    // How many lines keep their QTextLayout (tests shrink it).
    void setCacheLimit(int lines) { m_cacheLimit = std::max(lines, 8); }

    // --- geometry of the whole text, estimates included
    qsizetype lineCount() const { return heights().count(); }
    qreal usedHeight() const { return LineHeights::toPixels(heights().total()); }
    qreal lineTop(qsizetype line) const;
    qreal lineHeight(qsizetype line) const;
    // The line at y; the first above the text, the last below it.
    qsizetype lineAtY(qreal y) const;
    bool isLineLaidOut(qsizetype line) const;
    qsizetype cachedLayoutCount() const;

    // --- layout on demand
    void ensureLayoutForRect(const QRectF &rect);
    void ensureLayoutForCharacterRange(TextRange range);
    // Drops the layouts of the lines the range meets; their heights stay until laid out again.
    void invalidateLayoutForCharacterRange(TextRange range);

    // --- queries; each lays out what it touches
    // The characters of the rows the rect meets ({length, 0} below the text).
    TextRange characterRangeForRect(const QRectF &rect);
    // Rows the rect meets, top to bottom, without the extra fragment; visit returns false to stop.
    void enumerateLineFragments(const QRectF &rect, const std::function<bool(const LineFragment &)> &visit);
    QList<LineFragment> lineFragmentsForRect(const QRectF &rect);
    // The row after a final line break (or the only row of an empty text); null otherwise.
    QRectF extraLineFragmentRect();
    // The row holding offset; at a wrap the offset belongs to the row it starts.
    LineFragment lineFragmentForCharacter(qsizetype offset);
    // A caret of width 1 before the character at offset.
    QRectF caretRect(qsizetype offset);
    // The caret position nearest to the point; 0 above the text, length() below it.
    qsizetype characterIndexForPoint(const QPointF &point);
    qsizetype rowStart(qsizetype offset);
    // Stays on the row: before the last character of a row that wraps.
    qsizetype rowEnd(qsizetype offset);
    // The caret position `rows` rows above (negative) or below at x; 0 or length() past the ends.
    qsizetype offsetForRowMove(qsizetype offset, int rows, qreal x);

    // Where y falls: the text offset the row there starts with and y's distance below its top.
    // Keeping that offset at the same distance keeps the view steady while heights change.
    struct Anchor {
        qsizetype offset = 0;
        qreal dy = 0;
    };
    Anchor anchorAt(qreal y);
    qreal anchorY(const Anchor &anchor);

    // Calls visit for each block the rect meets, laid out, top to bottom.
    void forEachBlock(const QRectF &rect, const std::function<bool(const LaidOutBlock &)> &visit);

    // --- text being composed, shown at its offset without being in the storage
    const Preedit &preedit() const { return m_preedit; }
    void setPreedit(const Preedit &preedit);

    // Describes the first broken invariant, or returns an empty string.
    QString check() const;

Q_SIGNALS:
    // The storage's edit, after heights and layouts have followed it.
    void textEdited(const TextEdit &edit);
    // Every height may have changed (font, width, a new storage).
    void layoutInvalidated();

private:
    struct Location {
        qsizetype line = 0;
        int block = 0;
        int row = 0;
        qsizetype lineStart = 0;
        qsizetype contentLength = 0;
        LineLayout *layout = nullptr;
    };

    void storageEdited(const TextEdit &edit);
    void rebuild();
    LineHeights &heights() const;
    void updateStyle();
    qsizetype estimateLine(qsizetype line) const;
    LineLayout &lineLayout(qsizetype line);
    void layOutBlock(qsizetype line, LineLayout &layout, int block);
    Location locate(qsizetype offset);
    bool stepRow(Location &location, int direction);
    LineFragment fragmentFor(const Location &location);
    qsizetype textOffset(const Location &location, int layoutPosition) const;
    void trimCache(qsizetype firstLine, qsizetype lastLine);
    bool isExtraLine(qsizetype line) const;

    QPointer<TextStorage> m_storage;
    QMetaObject::Connection m_connection;
    TextContainer m_container;
    LayoutStyle m_style;
    mutable LineHeights m_lineHeights;
    mutable bool m_heightsValid = false;
    std::map<qsizetype, std::unique_ptr<LineLayout>> m_lines;
    Preedit m_preedit;
    int m_cacheLimit = 600;
};
