// Accessibility text interfaces of the text view, answered from its storage and layout.
#include "platform/text/view/TextViewAccessible.h"

#include "platform/text/view/TextLayoutManager.h"
#include "platform/text/core/TextStorage.h"
#include "platform/text/view/TextView.h"

#include <QCoreApplication>
#include <QTextBoundaryFinder>

namespace {

// Answers screen readers' questions about a text view by reading its storage, selection and layout
// at each call, with no state kept here. The three queries by boundary rest on segment(), which
// finds the unit around an offset; the before and after variants step over the edge of that unit
// into its neighbour. Selection changes go to the view's setSelectedRange(), and deletion and
// insertion are both forms of replaceText(), which passes the edit to the view.
constexpr int kWindow = 4096;

// A text longer than an int can count reports INT_MAX instead of wrapping to a negative offset,
// and negative values become 0.
int clampToInt(qsizetype value) { return int(std::clamp<qsizetype>(value, 0, INT_MAX)); }

} // namespace

TextViewAccessible::TextViewAccessible(TextView *view) : QAccessibleWidget(view, QAccessible::EditableText) {}

// Qt tries the object's own class name first and then those of its base classes, so an exact match
// on TextView also serves subclasses. A null result lets Qt go on to the next name or factory.
QAccessibleInterface *TextViewAccessible::factory(const QString &className, QObject *object) {
    if (className == QLatin1String("TextView") && object && object->isWidgetType())
        return new TextViewAccessible(static_cast<TextView *>(object));
    return nullptr;
}

// The constructor accepts only a TextView, which is why the cast needs no check.
TextView *TextViewAccessible::textView() const { return static_cast<TextView *>(widget()); }

// Each text interface is a base class of its own at its own address, so the pointer has to be
// converted with static_cast before it becomes void *. Returning plain this would give the caller
// the wrong subobject.
void *TextViewAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface *>(this);
    if (type == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State TextViewAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = textView()->isEditable();
    state.readOnly = !textView()->isEditable();
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

QString TextViewAccessible::text(QAccessible::Text type) const {
    if (type == QAccessible::Value) {
        const TextStorage *storage = textView()->textStorage();
        return storage ? storage->substring({0, std::min<qsizetype>(storage->length(), INT_MAX)}) : QString();
    }
    // The translated word is only a fallback: a name set on the widget wins.
    if (type == QAccessible::Name && textView()->accessibleName().isEmpty())
        return QCoreApplication::translate("TextView", "Text");
    return QAccessibleWidget::text(type);
}

void TextViewAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const {
    const TextRange range = textView()->selectedRange();
    // A text view has one selection, at index 0. Any other index, or a bare caret, gives 0 and 0,
    // in step with selectionCount().
    if (selectionIndex != 0 || range.isEmpty()) {
        *startOffset = *endOffset = 0;
        return;
    }
    *startOffset = clampToInt(range.location);
    *endOffset = clampToInt(range.end());
}

int TextViewAccessible::selectionCount() const { return textView()->selectedRange().isEmpty() ? 0 : 1; }

void TextViewAccessible::addSelection(int startOffset, int endOffset) { setSelection(0, startOffset, endOffset); }

void TextViewAccessible::removeSelection(int selectionIndex) {
    // Removing the selection collapses it to the caret and leaves the text alone.
    if (selectionIndex == 0) textView()->setSelectedRange({textView()->caretOffset(), 0});
}

void TextViewAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex != 0) return;
    // The offsets may come in either order: 9 and 4 become location 4, length 5.
    const int from = std::min(startOffset, endOffset);
    textView()->setSelectedRange({from, std::abs(endOffset - startOffset)});
}

int TextViewAccessible::cursorPosition() const { return clampToInt(textView()->caretOffset()); }

void TextViewAccessible::setCursorPosition(int position) { textView()->setSelectedRange({position, 0}); }

QString TextViewAccessible::text(int startOffset, int endOffset) const {
    const TextStorage *storage = textView()->textStorage();
    // A reversed or empty range gives an empty string, so no negative length reaches the storage.
    if (!storage || endOffset <= startOffset) return {};
    return storage->substring({startOffset, endOffset - startOffset});
}

int TextViewAccessible::characterCount() const {
    const TextStorage *storage = textView()->textStorage();
    return storage ? clampToInt(storage->length()) : 0;
}

QRect TextViewAccessible::characterRect(int offset) const {
    TextView *view = textView();
    const QRectF caret = view->caretRectInView(offset);
    const TextStorage *storage = view->textStorage();
    // The width stays 1 at the end of the text and where the next caret is on another row, as
    // there is no distance to measure.
    qreal width = 1;
    if (storage && offset < storage->length()) {
        const QRectF next = view->caretRectInView(offset + 1);
        // Carets at x 40 and 47.5 on one row give 7.5, rounded up to 8 below. The minimum of 1
        // covers a next caret at the same place or to the left.
        if (qFuzzyCompare(next.top(), caret.top())) width = std::max<qreal>(next.left() - caret.left(), 1);
    }
    // The caret rectangle still counts from the top of the scrolled content, so the scroll
    // position is taken off before mapping to the screen.
    const QPointF topLeft(caret.left(), caret.top() - view->visibleRect().top());
    return QRect(view->viewport()->mapToGlobal(topLeft.toPoint()), QSize(int(std::ceil(width)), int(caret.height())));
}

int TextViewAccessible::offsetAtPoint(const QPoint &point) const {
    TextView *view = textView();
    const QPoint local = view->viewport()->mapFromGlobal(point);
    return clampToInt(view->layoutManager()->characterIndexForPoint(view->containerPointFromViewport(local)));
}

void TextViewAccessible::scrollToSubstring(int startIndex, int endIndex) {
    // A reversed range becomes an empty one at startIndex.
    textView()->scrollRangeToVisible({startIndex, std::max(endIndex - startIndex, 0)});
}

QString TextViewAccessible::attributes(int offset, int *startOffset, int *endOffset) const {
    const TextStorage *storage = textView()->textStorage();
    // Without storage the caller gets this empty run at offset back.
    TextRange run{offset, 0};
    if (storage) storage->attributesAt(offset, &run);
    *startOffset = clampToInt(run.location);
    *endOffset = clampToInt(run.end());
    return {};
}

std::pair<int, int> TextViewAccessible::segment(int offset, QAccessible::TextBoundaryType type) const {
    const TextStorage *storage = textView()->textStorage();
    if (!storage) return {0, 0};
    const qsizetype length = storage->length();
    // Clamped first, so that the offset lies inside the window cut below.
    offset = clampToInt(std::clamp<qsizetype>(offset, 0, length));
    switch (type) {
    case QAccessible::NoBoundary: return {0, clampToInt(length)};
    case QAccessible::LineBoundary:
    case QAccessible::ParagraphBoundary: {
        // Both kinds use the storage's lines, so the rows made by wrapping play no part.
        const TextRange line = storage->lineRange(storage->lineForOffset(offset), true);
        return {clampToInt(line.location), clampToInt(line.end())};
    }
    default: break;
    }
    // Offset 10000 in a text of 50000 gives a window from 5904 to 14096. A unit reaching beyond
    // the window is cut at its edge.
    const qsizetype from = std::max<qsizetype>(offset - kWindow, 0);
    const qsizetype to = std::min<qsizetype>(offset + kWindow, length);
    const QString window = storage->substring({from, to - from});
    const auto kind = type == QAccessible::CharBoundary   ? QTextBoundaryFinder::Grapheme
                      : type == QAccessible::WordBoundary ? QTextBoundaryFinder::Word
                                                          : QTextBoundaryFinder::Sentence;
    QTextBoundaryFinder finder(kind, window);
    finder.setPosition(offset - from);
    // An offset on a boundary starts its own segment. In "one two" by words, offset 5 gives 4 to
    // 7, while offset 3 gives 3 to 4, the space.
    const qsizetype start = finder.isAtBoundary() ? offset - from : finder.toPreviousBoundary();
    // Looking backwards may have moved the finder, so it is put back before looking forwards.
    finder.setPosition(offset - from);
    qsizetype end = finder.toNextBoundary();
    // The finder returns -1 when no boundary follows; at the end of the text this yields an empty
    // segment.
    if (end < 0) end = window.size();
    return {clampToInt(from + std::max<qsizetype>(start, 0)), clampToInt(from + end)};
}

QString TextViewAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset,
                                         int *endOffset) const {
    const auto [start, end] = segment(offset, type);
    *startOffset = start;
    *endOffset = end;
    return text(start, end);
}

QString TextViewAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset,
                                             int *endOffset) const {
    // The unit before holds the character just ahead of this one's start. In "one two" by words,
    // offset 5 starts at 4, so offset 3 is asked for and the space comes back. At the start of the
    // text there is none, told by -1 and -1.
    const int start = segment(offset, type).first;
    if (start <= 0) {
        *startOffset = *endOffset = -1;
        return {};
    }
    return textAtOffset(start - 1, type, startOffset, endOffset);
}

QString TextViewAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset,
                                            int *endOffset) const {
    // The end is exclusive, so it is already the first offset of the next unit.
    const int end = segment(offset, type).second;
    if (end >= characterCount()) {
        *startOffset = *endOffset = -1;
        return {};
    }
    return textAtOffset(end, type, startOffset, endOffset);
}

void TextViewAccessible::deleteText(int startOffset, int endOffset) { replaceText(startOffset, endOffset, QString()); }

void TextViewAccessible::insertText(int offset, const QString &text) { replaceText(offset, offset, text); }

void TextViewAccessible::replaceText(int startOffset, int endOffset, const QString &text) {
    // Reversed offsets are put in order here; equal ones make a plain insertion.
    const int from = std::min(startOffset, endOffset);
    textView()->replaceCharacters({from, std::abs(endOffset - startOffset)}, text,
                                  QCoreApplication::translate("TextView", "Typing"));
}
