// The text view's model side: storage, selection, scrolling, drawing, and driving the editing controller.
#include "platform/text/view/TextView.h"

#include "platform/core/UndoManager.h"
#include "platform/text/view/FindBar.h"
#include "platform/text/view/RulerView.h"
#include "platform/text/view/TextEditingController.h"
#include "platform/text/core/TextFinder.h"
#include "platform/text/view/TextLayoutManager.h"
#include "platform/text/core/TextRanges.h"
#include "platform/text/view/TextRenderer.h"
#include "platform/text/core/TextStorage.h"
#include "platform/text/view/TextViewAccessible.h"
#include "platform/text/view/TextViewDelegate.h"
#include "platform/text/view/TextViewHost.h"

#include <QAccessible>
#include <QApplication>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>

// Connects a layout manager, which measures and places text, with an editing controller, which
// owns selection and edits, and shows the result in a scrolling viewport. User edits and selection
// changes return as controller signals, which reveal the caret, repaint and notify listeners;
// storage edits arrive through the layout manager. Scrolling, resizing, showing and painting all
// lead to relayoutVisible(), which lays out only the rows near the viewport. Since heights are
// estimates until then, the scroll range is refreshed after layout and before a scroll position is
// set.
TextView::TextView(QWidget *parent)
    : QAbstractScrollArea(parent), m_layout(std::make_unique<TextLayoutManager>()),
      m_editor(std::make_unique<TextEditingController>()) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    m_layout->setDefaultFont(font());
    // A function-local static runs its initializer once, so the factory is installed by the first
    // view and not again for later ones.
    static const bool accessibilityInstalled = [] {
        QAccessible::installFactory(&TextViewAccessible::factory);
        return true;
    }();
    Q_UNUSED(accessibilityInstalled);
    connect(m_layout.get(), &TextLayoutManager::textEdited, this, &TextView::storageEdited);
    connect(m_layout.get(), &TextLayoutManager::layoutInvalidated, this, &TextView::layoutInvalidated);
    // Without a delegate every change is allowed.
    m_editor->shouldChangeText = [this](const QList<TextRange> &ranges, const QStringList &strings) {
        return !m_delegate || m_delegate->textViewShouldChangeTextInRanges(this, ranges, strings);
    };
    connect(m_editor.get(), &TextEditingController::selectionChanged, this, &TextView::selectionDidChange);
    connect(m_editor.get(), &TextEditingController::textChanged, this, &TextView::userEditDone);
    connect(m_editor.get(), &TextEditingController::revealRequested, this, &TextView::scrollRangeToVisible);
    m_autoscrollTimer.setInterval(30);
    connect(&m_autoscrollTimer, &QTimer::timeout, this, &TextView::autoscroll);
    updateContainerWidth();
}

TextView::~TextView() {
    // The layout manager and the controller go before the view's members they signal into.
    m_layout->disconnect(this);
    m_editor->disconnect(this);
    // The callback captures this and is no signal connection, so disconnect() doesn't cover it.
    m_editor->shouldChangeText = nullptr;
}

void TextView::setTextStorage(TextStorage *storage) {
    if (storage == m_storage) return;
    // A composition belongs to the old text, so it ends before the storage is switched.
    clearPreedit();
    m_storage = storage;
    m_layout->setTextStorage(storage);
    // After the layout manager, so that the controller's selection follows an edit laid out already.
    m_editor->setTextStorage(storage);
    // The scroll range follows at the next layout pass: a hidden view estimates no heights yet.
    verticalScrollBar()->setValue(0);
    relayoutVisible();
    viewport()->update();
    Q_EMIT selectionChanged();
}

TextStorage *TextView::textStorage() const { return m_storage; }

const TextContainer &TextView::textContainer() const { return m_layout->textContainer(); }

void TextView::setTextContainer(const TextContainer &container) {
    m_layout->setTextContainer(container);
    // If the container tracks the view, the width it came with is replaced by the one the viewport
    // allows.
    updateContainerWidth();
}

void TextView::setTextContainerInset(const QSizeF &inset) {
    if (inset == m_inset) return;
    m_inset = inset;
    // The inset takes room on both sides, so a new one changes the wrapping width and not just the
    // position of the text.
    updateContainerWidth();
    relayoutVisible();
    viewport()->update();
}

void TextView::setUndoManager(UndoManager *manager) { m_editor->setUndoManager(manager); }

UndoManager *TextView::undoManager() const { return m_editor->undoManager(); }

bool TextView::allowsUndo() const { return m_editor->allowsUndo(); }

void TextView::setAllowsUndo(bool allows) { m_editor->setAllowsUndo(allows); }

bool TextView::isEditable() const { return m_editor->isEditable(); }

void TextView::setEditable(bool editable) {
    if (editable == isEditable()) return;
    m_editor->setEditable(editable);
    setAttribute(Qt::WA_InputMethodEnabled, editable);
    // Comes after the controller has the new state, because restartBlink() reads isEditable() to
    // decide whether the timer runs.
    restartBlink();
}

bool TextView::isSelectable() const { return m_editor->isSelectable(); }

void TextView::setSelectable(bool selectable) { m_editor->setSelectable(selectable); }

TextAttributes TextView::typingAttributes() const { return m_editor->typingAttributes(); }

void TextView::setTypingAttributes(const TextAttributes &attributes) {
    m_editor->setTypingAttributes(attributes);
    updateDefaultFont();
    viewport()->update();
}

// The palette is asked at each call, so a view without its own colour follows palette changes.
QColor TextView::textColor() const { return m_textColor.isValid() ? m_textColor : palette().color(QPalette::Text); }

void TextView::setTextColor(const QColor &color) {
    m_textColor = color;
    viewport()->update();
}

QFont TextView::textFont() const { return m_textFont.value_or(font()); }

void TextView::setTextFont(const QFont &font) {
    m_textFont = font;
    updateDefaultFont();
    viewport()->update();
}

void TextView::updateDefaultFont() {
    const TextAttributes typing = m_editor->typingAttributes();
    // The font is chosen in order: the typing attributes' font, then the one from setTextFont(),
    // then the widget's.
    m_layout->setDefaultFont(typing.font.value_or(textFont()));
}

TextAttributes TextView::displayedAttributes(const TextAttributes &attributes) const {
    // Starts from the layout's default font, not textFont(), so a font named by the typing
    // attributes counts here too.
    return TextAttributes{m_layout->defaultFont(), textColor()}.mergedWith(attributes);
}

QColor TextView::textBackgroundColor() const {
    return m_backgroundColor.isValid() ? m_backgroundColor : palette().color(QPalette::Base);
}

void TextView::setTextBackgroundColor(const QColor &color) {
    m_backgroundColor = color;
    viewport()->update();
}

void TextView::setDrawsBackground(bool draws) {
    m_drawsBackground = draws;
    viewport()->update();
}

// --- selection

TextRange TextView::selectedRange() const { return m_editor->selectedRange(); }

qsizetype TextView::caretOffset() const { return m_editor->caretOffset(); }

void TextView::setSelectedRange(TextRange range) { m_editor->setSelectedRange(range); }

void TextView::setSelectedRanges(const QList<TextRange> &ranges) {
    setSelectedRange(ranges.isEmpty() ? TextRange() : ranges.first());
}

QString TextView::selectedText() const { return m_editor->selectedText(); }

void TextView::selectionDidChange() {
    // Restarting shows the caret at once; otherwise a caret moved during the dark half of its
    // blink would be invisible for a moment.
    restartBlink();
    viewport()->update();
    Q_EMIT selectionChanged();
    if (QAccessible::isActive()) {
        // The event takes an int offset, so offsets beyond INT_MAX are reported as INT_MAX.
        QAccessibleTextCursorEvent event(this, int(std::min<qsizetype>(caretOffset(), INT_MAX)));
        QAccessible::updateAccessibility(&event);
    }
}

// --- scrolling

qreal TextView::scrollY() const { return verticalScrollBar()->value(); }

void TextView::setScrollY(qreal y) {
    // The range is refreshed first, since a stale maximum would cut off a position that newly
    // measured text allows.
    updateScrollRange();
    verticalScrollBar()->setValue(int(std::lround(std::clamp<qreal>(y, 0, verticalScrollBar()->maximum()))));
}

QRectF TextView::visibleRect() const { return QRectF(0, scrollY(), viewport()->width(), viewport()->height()); }

QPointF TextView::scrollOrigin() const { return {0, scrollY()}; }

void TextView::setScrollOrigin(const QPointF &origin) { setScrollY(origin.y()); }

qreal TextView::documentHeight() const {
    return std::max<qreal>(m_layout->usedHeight() + 2 * m_inset.height(), viewport()->height());
}

QPointF TextView::viewPointFromViewport(const QPoint &point) const { return QPointF(point) + QPointF(0, scrollY()); }

QPointF TextView::containerPointFromViewport(const QPoint &point) const {
    // With 100 scrolled off and a top inset of 4, viewport y 10 is view y 110 and container y 106.
    return viewPointFromViewport(point) - textContainerOrigin();
}

QRectF TextView::caretRectInView(qsizetype offset) const {
    return m_layout->caretRect(offset).translated(textContainerOrigin());
}

void TextView::scrollRangeToVisible(TextRange range) {
    if (!m_storage) return;
    QRectF target = caretRectInView(range.location);
    if (!range.isEmpty()) {
        const QRectF end = caretRectInView(range.end());
        // The end joins the target only if both ends fit in the viewport; for a taller range only
        // the start is revealed.
        if (end.bottom() - target.top() <= viewport()->height()) target = target.united(end);
    }
    updateScrollRange();
    const qreal top = scrollY();
    const qreal height = viewport()->height();
    // Scrolls as little as needed, and not at all if the target is in sight. For the first row the
    // top inset is shown as well: with an inset of 8 and the row at 8, the view goes to 0. A
    // target reaching the end of the text likewise brings in the bottom inset.
    if (target.top() < top)
        setScrollY(target.top() - m_inset.height() * (target.top() <= m_inset.height() + 1 ? 1 : 0));
    else if (target.bottom() > top + height)
        setScrollY(target.bottom() - height + (range.end() >= m_storage->length() ? m_inset.height() : 0));
}

void TextView::ensureCaretVisible() { scrollRangeToVisible({caretOffset(), 0}); }

void TextView::updateContainerWidth() {
    if (!m_layout->textContainer().widthTracksTextView) return;
    // Kept at 1 or more, for a viewport narrower than its insets. A 400 wide viewport with an
    // inset of 5 gives 390.
    m_layout->setContainerWidth(std::max<qreal>(viewport()->width() - 2 * m_inset.width(), 1));
}

void TextView::updateScrollRange() {
    QScrollBar *bar = verticalScrollBar();
    const int height = viewport()->height();
    // Rounded up so the last fraction of a row can be reached: height 1000.2 in a 400 high
    // viewport gives 1001 - 400 = 601.
    const int maximum = std::max(0, int(std::ceil(documentHeight())) - height);
    // Setting the range can clamp the value and so call scrollContentsBy(), which must not start a
    // layout from here. The earlier flag is put back afterwards, so nested use keeps the outer
    // guard.
    const bool adjusting = std::exchange(m_adjustingScroll, true);
    bar->setRange(0, maximum);
    bar->setPageStep(std::max(height, 1));
    bar->setSingleStep(std::max(1, int(std::lround(m_layout->defaultLineHeight()))));
    m_adjustingScroll = adjusting;
}

void TextView::relayoutVisible() {
    // Layout can signal back into this method through layoutInvalidated(); the flag ends that
    // recursion. A hidden view waits for showEvent().
    if (m_relayingOut || !isVisible()) return;
    m_relayingOut = true;
    // Lines laid out for the first time correct their estimated heights. Keep the row at the
    // top of the viewport where it is, so the text does not jump while estimates are replaced.
    const qreal top = scrollY() - m_inset.height();
    // Taken before the width is updated, because a new width rewraps the lines and moves the row
    // being held.
    const TextLayoutManager::Anchor anchor = m_layout->anchorAt(top);
    updateContainerWidth();
    const qreal width = m_layout->textContainer().width;
    const qreal height = viewport()->height();
    const qreal margin = std::max<qreal>(height / 2, 100);
    // Half a viewport, or at least 100, is laid out beyond the visible part, so short scrolls meet
    // rows already measured.
    m_layout->ensureLayoutForRect(QRectF(0, top, width, height + margin));
    if (top > 0)
        m_layout->ensureLayoutForRect(QRectF(0, std::max<qreal>(top - margin, 0), width, std::min(margin, top)));
    // Top is zero or negative while the top inset is still in sight; there is no text above to
    // correct for, so the position stays.
    const qreal anchored = top > 0 ? m_layout->anchorY(anchor) : top;
    updateScrollRange();
    const int value = int(std::lround(anchored + m_inset.height()));
    // While the user drags the slider its value is left alone, or the correction would pull
    // against the drag.
    if (top > 0 && value != verticalScrollBar()->value() && !verticalScrollBar()->isSliderDown()) {
        const bool adjusting = std::exchange(m_adjustingScroll, true);
        verticalScrollBar()->setValue(value);
        m_adjustingScroll = adjusting;
    }
    m_relayingOut = false;
}

void TextView::layoutInvalidated() {
    relayoutVisible();
    viewport()->update();
    Q_EMIT visibleRectChanged();
}

void TextView::scrollContentsBy(int, int) {
    // Moves made by the view's own corrections skip the layout, since the code making them has its
    // own layout in hand.
    if (!m_adjustingScroll) relayoutVisible();
    viewport()->update();
    // Input method popups are placed by the caret rectangle, which has just moved with the text.
    if (QGuiApplication::inputMethod()) QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
    Q_EMIT visibleRectChanged();
}

void TextView::resizeEvent(QResizeEvent *event) {
    QAbstractScrollArea::resizeEvent(event);
    relayoutVisible();
    tileRuler();
    Q_EMIT visibleRectChanged();
}

void TextView::showEvent(QShowEvent *event) {
    QAbstractScrollArea::showEvent(event);
    // Earlier requests were ignored while the view was hidden, so this is where its rows are first
    // laid out.
    relayoutVisible();
}

// --- drawing

void TextView::paintEvent(QPaintEvent *event) {
    // Comes before the origin is computed, because laying out rows can change the scroll position.
    relayoutVisible();
    QPainter painter(viewport());
    if (m_drawsBackground) painter.fillRect(event->rect(), textBackgroundColor());
    // The origin goes negative as the text scrolls: inset 4 and scroll 100 give y -96, so a dirty
    // rectangle at viewport y 20 is passed on as container y 116.
    const QPointF origin(m_inset.width(), m_inset.height() - scrollY());
    TextRenderer::Options options;
    options.selection = selectedRange();
    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    options.selectionColor = palette().color(group, QPalette::Highlight);
    if (!hasFocus()) options.selectionColor.setAlphaF(0.5);
    options.textColor = textColor();
    options.caretColor = typingAttributes().foregroundColor.value_or(options.textColor);
    const bool composing = hasMarkedText();
    // The caret needs focus, an editable view and an empty selection. A composition shows it
    // steadily, whatever the blink phase or selection, and at the composition's own offset.
    if (m_storage && isEditable() && hasFocus() && (m_caretShown || composing) &&
        (options.selection.isEmpty() || composing)) {
        options.caret = composing ? m_layout->preedit().offset : caretOffset();
        options.caretLine = m_storage->lineForOffset(options.caret);
    }
    TextRenderer::draw(*m_layout, painter, QRectF(event->rect()).translated(-origin), origin, options);
}

void TextView::restartBlink() {
    m_caretShown = true;
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    // The flash time covers a full on and off cycle, so 1000 ms toggles every 500. At zero or less
    // the timer stops and the caret stays visible.
    if (hasFocus() && isEditable() && flash > 0)
        m_blinkTimer.start(flash / 2, this);
    else
        m_blinkTimer.stop();
}

void TextView::timerEvent(QTimerEvent *event) {
    // Timers other than the blink timer belong to the base class.
    if (event->timerId() != m_blinkTimer.timerId()) {
        QAbstractScrollArea::timerEvent(event);
        return;
    }
    m_caretShown = !m_caretShown;
    if (!m_storage) return;
    const QRectF caret = caretRectInView(caretOffset()).translated(0, -scrollY());
    // Only a strip around the caret is repainted, 2 pixels wider on each side so that its edges
    // are covered.
    viewport()->update(caret.toAlignedRect().adjusted(-2, 0, 2, 0));
}

// --- edits

void TextView::userEditDone() {
    m_goalX = -1;
    // The caret is brought into view before listeners and the delegate hear of the edit, so they
    // see the settled scroll position.
    ensureCaretVisible();
    Q_EMIT textChanged();
    if (m_delegate) m_delegate->textDidChange(this);
}

bool TextView::insertText(const QString &text) { return m_editor->insertText(text); }

bool TextView::replaceCharacters(TextRange range, const QString &text, const QString &actionName) {
    return m_editor->replaceCharacters(range, text, actionName);
}

void TextView::deleteBackward() { m_editor->deleteBackward(); }

void TextView::deleteForward() { m_editor->deleteForward(); }

void TextView::breakUndoCoalescing() { m_editor->breakUndoCoalescing(); }

bool TextView::isCoalescingUndo() const { return m_editor->isCoalescingUndo(); }

void TextView::storageEdited(const TextEdit &edit) {
    // An edit from elsewhere (undo, a programmatic change) keeps a composition on its text; the
    // controller keeps the selection there once the layout has caught up.
    if (edit.changedCharacters() && !m_editor->isEditing() && hasMarkedText() && m_storage) {
        // The edit carries the range after the change, so the old length is worked back: 3
        // characters replaced by 5 at 10 arrive as {10, 5} with change 2, giving {10, 3}.
        const TextRange replaced{edit.range.location, edit.range.length - edit.changeInLength};
        Preedit preedit = m_layout->preedit();
        // The place for a composition that stood inside the replaced text: its own offset, or the
        // end of the new text if that is sooner. At 12, with {10, 3} replaced by one character, it
        // becomes 11.
        const qsizetype inside = std::min(preedit.offset, edit.range.end());
        preedit.offset =
            std::min(TextRanges::offsetAfterReplacement(replaced, preedit.offset, edit.range.length, inside),
                     m_storage->length());
        m_layout->setPreedit(preedit);
    }
    updateScrollRange();
    viewport()->update();
    if (m_ruler) m_ruler->update();
    Q_EMIT visibleRectChanged();
    // Changes to attributes alone are not announced, as the characters stay the same.
    if (QAccessible::isActive() && edit.changedCharacters()) announceTextChange(edit);
}

// Tells assistive technology what changed. The removed characters are gone by now: their count
// is exact, their text is spaces, as Qt's own editors report it.
void TextView::announceTextChange(const TextEdit &edit) {
    const int position = int(std::min<qsizetype>(edit.range.location, INT_MAX));
    const qsizetype removed = edit.range.length - edit.changeInLength;
    const QString inserted = m_storage ? m_storage->substring(edit.range) : QString();
    // Capped at half of INT_MAX characters, so a huge removal can't ask for a string beyond int
    // sizes.
    const QString old(std::min<qsizetype>(removed, INT_MAX / 2), u' ');
    // No removed characters means an insertion, no new ones a removal, and both together an
    // update, so each edit sends exactly one event.
    if (removed == 0) {
        QAccessibleTextInsertEvent event(this, position, inserted);
        QAccessible::updateAccessibility(&event);
    } else if (inserted.isEmpty()) {
        QAccessibleTextRemoveEvent event(this, position, old);
        QAccessible::updateAccessibility(&event);
    } else {
        QAccessibleTextUpdateEvent event(this, position, old, inserted);
        QAccessible::updateAccessibility(&event);
    }
}

// --- clipboard, undo

void TextView::copy() { m_editor->copy(); }

void TextView::cut() { m_editor->cut(); }

void TextView::paste() { m_editor->paste(); }

void TextView::selectAll() { m_editor->selectAll(); }

void TextView::undo() {
    // During a composition the text is left alone and only the typing run is closed, so the next
    // keystroke recorded starts a new step. Redo does the same.
    if (hasMarkedText())
        m_editor->breakUndoCoalescing();
    else
        m_editor->undo();
}

void TextView::redo() {
    if (hasMarkedText())
        m_editor->breakUndoCoalescing();
    else
        m_editor->redo();
}

// --- find

bool TextView::validateFindPanelAction(FindAction action) const {
    switch (action) {
    case FindAction::ShowFindInterface:
    case FindAction::HideFindInterface: return m_host != nullptr;
    case FindAction::NextMatch:
    // Needs only some text: an empty find string doesn't disable the action, because performing it
    // then opens the find bar.
    case FindAction::PreviousMatch: return m_storage && m_storage->length() > 0;
    case FindAction::SetFindString: return !selectedRange().isEmpty();
    }
    return false;
}

bool TextView::performFindPanelAction(FindAction action) {
    switch (action) {
    case FindAction::ShowFindInterface:
        if (!m_host) return false;
        m_host->showFindBar();
        return true;
    case FindAction::HideFindInterface:
        if (!m_host) return false;
        m_host->hideFindBar();
        // Hiding the bar would leave the keyboard without a target in the text, so the view takes
        // the focus.
        setFocus();
        return true;
    case FindAction::SetFindString:
        if (!m_editor->useSelectionForFind()) return false;
        // The find string is shared through TextFinder, so the bar has to be told to show the new
        // one.
        if (m_host) m_host->findStringChanged();
        return true;
    case FindAction::NextMatch:
    case FindAction::PreviousMatch: {
        // With nothing to search for, the user is asked for a string first; the result then says
        // whether the bar could be shown.
        if (TextFinder::findString().isEmpty()) return performFindPanelAction(FindAction::ShowFindInterface);
        if (!m_storage) return false;
        const bool found = m_editor->findNext(action == FindAction::NextMatch).has_value();
        if (m_host) m_host->setFindResult(found);
        if (!found) QApplication::beep();
        return found;
    }
    }
    return false;
}

// --- ruler

RulerView *TextView::verticalRuler() const { return m_ruler; }

void TextView::setVerticalRuler(RulerView *ruler) {
    if (ruler == m_ruler) return;
    // The old ruler is only hidden and remains a child of the view; deleting it is up to the
    // caller.
    if (m_ruler) m_ruler->hide();
    m_ruler = ruler;
    if (ruler) ruler->setParent(this);
    // Qt hides a widget when its parent is set, so the new ruler has to be placed and shown again
    // here.
    tileRuler();
}

void TextView::setRulerVisible(bool visible) {
    m_rulerVisible = visible;
    tileRuler();
}

void TextView::tileRuler() {
    const bool shown = m_ruler && m_rulerVisible;
    const int thickness = shown ? int(std::ceil(m_ruler->ruleThickness())) : 0;
    // Changing the margin resizes the viewport, which leads back here through resizeEvent(); the
    // comparison stops the loop once the margin fits. Without a visible ruler the margin returns
    // to 0.
    if (viewportMargins().left() != thickness) setViewportMargins(thickness, 0, 0, 0);
    if (!m_ruler) return;
    if (shown) {
        // Read after the margin is set, since the margin moves the viewport: a thickness of 32.4
        // rounds up to 33, the viewport starts at x 33 and the ruler fills 0 to 33.
        const QRect port = viewport()->geometry();
        m_ruler->setGeometry(port.x() - thickness, port.y(), thickness, port.height());
        m_ruler->show();
        m_ruler->update();
    } else {
        m_ruler->hide();
    }
}
