// NoteTextView: the appearance callback and the click-at-the-end rule.
#include "editor/NoteTextView.h"

#include "platform/text/view/TextLayoutManager.h"
#include "platform/text/core/TextStorage.h"

#include <QMouseEvent>

// Adds two behaviours to TextView: a palette change reaches the owner's callback, and some plain
// left clicks put the caret at the very end of the text. Where a click points is decided before
// TextView handles the press, and the caret is moved afterwards, so the base class's own choice of
// position is replaced.
NoteTextView::NoteTextView(QWidget *parent) : TextView(parent) {}

void NoteTextView::changeEvent(QEvent *event) {
    TextView::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && effectiveAppearanceDidChange) effectiveAppearanceDidChange();
}

bool NoteTextView::clickTargetsEndOfText(const QPoint &viewportPoint) {
    const TextStorage *storage = textStorage();
    if (!storage || storage->length() == 0) return false;
    const qsizetype length = storage->length();
    const char16_t last = storage->characterAt(length - 1).unicode();
    TextLayoutManager &layout = *layoutManager();
    const QPointF point = containerPointFromViewport(viewportPoint);
    // The last line laid out makes the rows below it exact rather than estimated.
    layout.ensureLayoutForCharacterRange({length - 1, 1});
    if (last == u'\n' || last == u'\r') {
        const QRectF extra = layout.extraLineFragmentRect();
        // One unit of slack above and below lets a click on the row's edge count; sideways the
        // point must still lie within the row.
        return !extra.isNull() && extra.adjusted(0, -1, 0, 1).contains(point);
    }
    if (last != u' ' && last != u'\t') return false;
    const TextRange lastLine = storage->lineRange(storage->lineCount() - 1, false);
    const QString content = storage->substring(lastLine);
    // A last line such as "ab " ends with a space but is not blank, so its clicks keep the usual
    // placement.
    const bool blank = std::all_of(content.cbegin(), content.cend(), [](QChar c) { return c == u' ' || c == u'\t'; });
    if (!blank) return false;
    const LineFragment fragment = layout.lineFragmentForCharacter(length - 1);
    return fragment.isValid() && fragment.rect.adjusted(0, -1, 0, 1).contains(point);
}

void NoteTextView::mousePressEvent(QMouseEvent *event) {
    constexpr Qt::KeyboardModifiers anyModifier =
        Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    const bool atEnd = event->button() == Qt::LeftButton && !(event->modifiers() & anyModifier) &&
                       clickTargetsEndOfText(event->position().toPoint());
    TextView::mousePressEvent(event);
    // A press that left a non-empty selection keeps it.
    if (atEnd && selectedRange().isEmpty() && textStorage()) setSelectedRange({textStorage()->length(), 0});
}
