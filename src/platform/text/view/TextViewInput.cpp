// The text view's input side: keys, mouse gestures, context menu, input methods and focus.
#include "platform/text/view/TextView.h"

#include "platform/core/UndoManager.h"
#include "platform/text/view/TextEditingController.h"
#include "platform/text/view/TextLayoutManager.h"
#include "platform/text/core/TextNavigation.h"
#include "platform/text/core/TextStorage.h"
#include "platform/text/view/TextViewDelegate.h"
#include "platform/text/view/TextViewHost.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethod>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextCharFormat>

namespace {

// Turns keys, mouse gestures, menu choices and input method events into calls on the editing
// controller, with the layout mapping points to offsets. Keys are looked up in TextKeyBindings
// first, and only unbound printable text is typed. A click leaves its unit in m_clickRange, from
// which drags and autoscroll extend through selectAt(). m_goalX holds the column for a run of
// vertical moves until another move or a click resets it. A composition lives in the layout as a
// preedit, and only its commit reaches the storage.
bool isTypedText(const QKeyEvent *event) {
    const QString text = event->text();
    // Alt is not tested, so a character made with Alt held still counts as typed.
    if (text.isEmpty() || (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) return false;
    // Half of a surrogate pair is not printable by itself, so without the second test characters
    // such as emoji would be refused. Control characters, such as the one Backspace carries, fail
    // both.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint() || c.isSurrogate(); });
}

} // namespace

bool TextView::event(QEvent *event) {
    // Qt sends this event before it tries shortcuts. Accepting it makes the key arrive as an
    // ordinary key press instead.
    if (event->type() == QEvent::ShortcutOverride) {
        // Editing keys belong to the text, not to a shortcut elsewhere; the find keys stay
        // with the menu, which sends them back here.
        auto *key = static_cast<QKeyEvent *>(event);
        const TextKeyBinding binding = TextKeyBindings::bindingForKey(key);
        switch (binding.command) {
        case TextCommand::None:
            // In a read-only view plain letters are left to shortcuts, since they would insert
            // nothing.
            if (isEditable() && isTypedText(key)) event->accept();
            break;
        case TextCommand::ShowFindInterface:
        case TextCommand::FindNext:
        case TextCommand::FindPrevious:
        case TextCommand::UseSelectionForFind: break;
        default: event->accept();
        }
        if (event->isAccepted()) return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // The base class would use Tab to move the focus before keyPressEvent() saw it, so a plain
        // Tab is delivered directly. With a modifier, or in a read-only view, it keeps moving the
        // focus.
        if (key->key() == Qt::Key_Tab &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)) && isEditable()) {
            keyPressEvent(key);
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void TextView::keyPressEvent(QKeyEvent *event) {
    const TextKeyBinding binding = TextKeyBindings::bindingForKey(event);
    if (binding.command != TextCommand::None) {
        performBinding(binding);
        event->accept();
        return;
    }
    if (isEditable() && isTypedText(event)) {
        insertText(event->text());
        event->accept();
        return;
    }
    // Escape is taken only while the find bar is showing; otherwise it is ignored below.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && m_host &&
        m_host->isFindBarVisible()) {
        performFindPanelAction(FindAction::HideFindInterface);
        event->accept();
        return;
    }
    // An ignored key goes on to the parent widget, which may have a use for it.
    event->ignore();
}

void TextView::performBinding(const TextKeyBinding &binding) {
    // move() and destination() use the storage without a check of their own and rely on this one.
    if (!m_storage) return;
    switch (binding.command) {
    case TextCommand::None: break;
    case TextCommand::Move: move(binding.movement, binding.extend); break;
    case TextCommand::DeleteBackward: deleteBackward(); break;
    case TextCommand::DeleteForward: deleteForward(); break;
    case TextCommand::DeleteWordBackward: m_editor->deleteWordBackward(); break;
    case TextCommand::DeleteWordForward: m_editor->deleteWordForward(); break;
    // Return and Tab take the same path as typed characters.
    case TextCommand::InsertNewline: insertText(QStringLiteral("\n")); break;
    case TextCommand::InsertTab: insertText(QStringLiteral("\t")); break;
    case TextCommand::Undo: undo(); break;
    case TextCommand::Redo: redo(); break;
    case TextCommand::Cut: cut(); break;
    case TextCommand::Copy: copy(); break;
    case TextCommand::Paste: paste(); break;
    case TextCommand::SelectAll: selectAll(); break;
    case TextCommand::ShowFindInterface: performFindPanelAction(FindAction::ShowFindInterface); break;
    case TextCommand::FindNext: performFindPanelAction(FindAction::NextMatch); break;
    case TextCommand::FindPrevious: performFindPanelAction(FindAction::PreviousMatch); break;
    case TextCommand::UseSelectionForFind: performFindPanelAction(FindAction::SetFindString); break;
    }
}

// Moves by characters, words and paragraphs are the controller's; rows and pages need the layout.
void TextView::move(TextMovement movement, bool extend) {
    const bool vertical = movement == TextMovement::Up || movement == TextMovement::Down ||
                          movement == TextMovement::PageUp || movement == TextMovement::PageDown;
    // A negative value means no column is set, so the next vertical move takes a fresh one from
    // its caret.
    if (!vertical) m_goalX = -1;
    // The controller returns false for moves it cannot work out from the text alone; their target
    // then comes from the layout, measured from the origin the controller names.
    if (!m_editor->move(movement, extend))
        m_editor->moveCaretTo(destination(movement, m_editor->moveOrigin(movement, extend)), extend);
    ensureCaretVisible();
}

qsizetype TextView::destination(TextMovement movement, qsizetype from) {
    const qsizetype length = m_storage->length();
    // The column is read once and then kept, so a caret that starts at x 200 and passes through a
    // row only 50 wide returns to 200 on the next long row.
    const auto goalX = [&] {
        if (m_goalX < 0) m_goalX = m_layout->caretRect(from).x();
        return m_goalX;
    };
    switch (movement) {
    case TextMovement::Up: return m_layout->offsetForRowMove(from, -1, goalX());
    case TextMovement::Down: return m_layout->offsetForRowMove(from, 1, goalX());
    case TextMovement::BeginningOfLine: return m_layout->rowStart(from);
    case TextMovement::EndOfLine: return m_layout->rowEnd(from);
    case TextMovement::PageUp:
    case TextMovement::PageDown: {
        // A page is one line less than the viewport, so a line of context stays: height 400 with
        // lines of 20 moves by 380. A very low viewport still moves by one line.
        const qreal page =
            std::max(viewport()->height() - m_layout->defaultLineHeight(), m_layout->defaultLineHeight());
        const qreal step = movement == TextMovement::PageUp ? -page : page;
        const qreal x = goalX();
        const QRectF caret = m_layout->caretRect(from);
        // The target is a point one page away from the caret's middle, in layout coordinates, so
        // scrolling the view next does not alter it.
        const qreal y = caret.center().y() + step;
        setScrollY(scrollY() + step);
        // A page beyond either end goes to the very start or end of the text, whatever the column.
        if (y < 0) return 0;
        if (y >= m_layout->usedHeight()) return length;
        return m_layout->characterIndexForPoint(QPointF(x, y));
    }
    default: break; // the controller's own moves
    }
    return from;
}

// --- mouse

void TextView::selectAt(qsizetype offset, Granularity granularity, bool extend) {
    const TextNavigation navigation(*m_storage);
    // By character the unit is empty, so a plain click just places the caret.
    TextRange unit{offset, 0};
    if (granularity == Granularity::Word) unit = navigation.wordRange(offset);
    if (granularity == Granularity::Paragraph) unit = navigation.paragraphRange(offset);
    if (!extend) {
        // The unit and its granularity are remembered as the fixed part of any drag that follows.
        m_clickRange = unit;
        m_granularity = granularity;
        m_editor->setSelection(unit.location, unit.end(), true);
        return;
    }
    // The fixed end changes sides so that the clicked unit stays selected. With a word at 10 to 15
    // double-clicked, dragging back to a word at 3 to 7 selects from 15 to 3, and dragging on to
    // one at 20 to 24 selects from 10 to 24.
    if (unit.location < m_clickRange.location)
        m_editor->setSelection(m_clickRange.end(), unit.location, true);
    else
        m_editor->setSelection(m_clickRange.location, std::max(unit.end(), m_clickRange.end()), true);
}

void TextView::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton || !m_storage || !isSelectable()) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    if (hasMarkedText()) {
        // A click ends the composition: the input method commits what it has, if anything.
        QGuiApplication::inputMethod()->commit();
        // Whatever the commit left of the composition is dropped before the click is mapped to an
        // offset, so the preedit cannot shift the result.
        clearPreedit();
    }
    m_goalX = -1;
    const qsizetype offset = m_layout->characterIndexForPoint(containerPointFromViewport(event->position().toPoint()));
    // Qt has no triple-click event: the third press comes as an ordinary one. It counts as a
    // triple click when it follows the double click soon enough and close enough to it.
    const bool triple =
        m_lastDoubleClick.isValid() &&
        m_lastDoubleClick.elapsed() < QGuiApplication::styleHints()->mouseDoubleClickInterval() &&
        (event->position().toPoint() - m_doubleClickPosition).manhattanLength() < QApplication::startDragDistance();
    // Cleared on each press, so one double click leads to one triple click at most.
    m_lastDoubleClick.invalidate();
    if (triple) {
        selectAt(offset, Granularity::Paragraph, false);
    } else if (event->modifiers() & Qt::ShiftModifier) {
        // Shift extends from the present anchor, by the unit of the last gesture. Storing the
        // anchor as an empty click range lets a following drag extend from the same place.
        m_clickRange = {m_editor->anchorOffset(), 0};
        selectAt(offset, m_granularity, true);
    } else {
        selectAt(offset, Granularity::Character, false);
    }
    m_dragging = true;
    m_lastMousePosition = event->position().toPoint();
}

// Qt sends this in place of the second press, so it has to begin the drag itself. It also starts
// the clock and notes the position by which the next press is judged a triple click.
void TextView::mouseDoubleClickEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton || !m_storage || !isSelectable()) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    const qsizetype offset = m_layout->characterIndexForPoint(containerPointFromViewport(event->position().toPoint()));
    selectAt(offset, Granularity::Word, false);
    m_lastDoubleClick.start();
    m_doubleClickPosition = event->position().toPoint();
    m_dragging = true;
}

void TextView::mouseMoveEvent(QMouseEvent *event) {
    if (!m_dragging || !(event->buttons() & Qt::LeftButton) || !m_storage) {
        QAbstractScrollArea::mouseMoveEvent(event);
        return;
    }
    m_lastMousePosition = event->position().toPoint();
    const qsizetype offset = m_layout->characterIndexForPoint(containerPointFromViewport(m_lastMousePosition));
    selectAt(offset, m_granularity, true);
    // Only leaving by the top or bottom starts autoscroll; sideways there is nothing to scroll to
    // here.
    const bool outside = m_lastMousePosition.y() < 0 || m_lastMousePosition.y() >= viewport()->height();
    // A running timer is left alone, as restarting it on each move would keep putting off its next
    // tick.
    if (outside && !m_autoscrollTimer.isActive()) m_autoscrollTimer.start();
    if (!outside) m_autoscrollTimer.stop();
}

void TextView::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    m_dragging = false;
    m_autoscrollTimer.stop();
    event->accept();
}

// Keeps the selection growing while the mouse is held still outside the viewport, when no move
// events come. It stops its own timer once the drag is over or the mouse is back inside.
void TextView::autoscroll() {
    if (!m_dragging || !m_storage) {
        m_autoscrollTimer.stop();
        return;
    }
    const int y = m_lastMousePosition.y();
    const int height = viewport()->height();
    // The signed distance outside: y of -12 gives -12, y of 405 in a height of 400 gives 6, and a
    // point inside gives 0.
    const int beyond = y < 0 ? y : std::max(y - height + 1, 0);
    if (beyond == 0) {
        m_autoscrollTimer.stop();
        return;
    }
    // Farther out scrolls faster, up to a page per second and a half.
    const qreal step = std::clamp<qreal>(beyond, -height / 5.0, height / 5.0);
    setScrollY(scrollY() + step);
    // The offset is looked up after scrolling, because the same mouse position now lies over other
    // text.
    const qsizetype offset = m_layout->characterIndexForPoint(containerPointFromViewport(m_lastMousePosition));
    selectAt(offset, m_granularity, true);
}

// --- context menu

QMenu *TextView::createStandardContextMenu() {
    // The view is the menu's parent, but contextMenuEvent() deletes each menu after use so they do
    // not pile up.
    auto *menu = new QMenu(this);
    const bool hasSelection = !selectedRange().isEmpty();
    UndoManager *manager = undoManager();
    QAction *undoAction = menu->addAction(manager ? manager->undoMenuItemTitle() : tr("Undo"), this, &TextView::undo);
    // Entries that change text need an editable view, while Copy and Select All also work in a
    // read-only one.
    undoAction->setEnabled(isEditable() && manager && manager->canUndo());
    QAction *redoAction = menu->addAction(manager ? manager->redoMenuItemTitle() : tr("Redo"), this, &TextView::redo);
    redoAction->setEnabled(isEditable() && manager && manager->canRedo());
    menu->addSeparator();
    menu->addAction(tr("Cut"), this, &TextView::cut)->setEnabled(isEditable() && hasSelection);
    menu->addAction(tr("Copy"), this, &TextView::copy)->setEnabled(hasSelection);
    const QMimeData *data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    menu->addAction(tr("Paste"), this, &TextView::paste)->setEnabled(isEditable() && data && data->hasText());
    menu->addSeparator();
    menu->addAction(tr("Select All"), this, &TextView::selectAll)->setEnabled(m_storage && m_storage->length() > 0);
    return menu;
}

void TextView::contextMenuEvent(QContextMenuEvent *event) {
    // A menu opened from the keyboard has no click point, so the caret stands in for it.
    const qsizetype index = event->reason() == QContextMenuEvent::Mouse
                                ? m_layout->characterIndexForPoint(containerPointFromViewport(event->pos()))
                                : caretOffset();
    QMenu *menu = createStandardContextMenu();
    QMenu *shown = m_delegate ? m_delegate->textViewMenuForEvent(this, menu, event, index) : menu;
    // exec() returns only when the menu has closed, so the deletion below cannot remove it while
    // it shows. Only the menu made here is deleted; one supplied by the delegate is left to it.
    if (shown && !shown->isEmpty()) shown->exec(event->globalPos());
    delete menu;
    event->accept();
}

// --- input methods

bool TextView::hasMarkedText() const { return m_layout->preedit().isActive(); }

// Drops the composition without storing its text, and skips the repaint if there is none.
void TextView::clearPreedit() {
    if (!hasMarkedText()) return;
    m_layout->setPreedit({});
    viewport()->update();
}

void TextView::inputMethodEvent(QInputMethodEvent *event) {
    if (!isEditable() || !m_storage) {
        event->ignore();
        return;
    }
    const qsizetype length = m_storage->length();
    TextRange target = selectedRange();
    // The replacement counts from the caret: with the caret at 10, a start of -3 and a length of 3
    // replace 7 to 10. Without one, the commit replaces the selection. Clamping keeps the range
    // inside the text whatever the input method sends.
    if (event->replacementLength() > 0 || event->replacementStart() != 0) {
        const qsizetype start = std::clamp<qsizetype>(caretOffset() + event->replacementStart(), 0, length);
        target = TextRange{start, event->replacementLength()}.clampedTo(length);
    }
    // The composition is dropped first, so the commit is laid out without it.
    m_layout->setPreedit({});
    // A composition that ends without a commit (cancelled) changes nothing.
    if (!event->commitString().isEmpty() || event->replacementLength() > 0)
        m_editor->replaceAsTyping(target, event->commitString());

    Preedit preedit;
    const QString text = event->preeditString();
    if (!text.isEmpty()) {
        // The selection is read again because the commit may just have moved the caret, and the
        // new composition belongs after it.
        preedit.offset = selectedRange().location;
        preedit.text = text;
        // The cursor sits at the end of the composition unless an attribute places it elsewhere.
        preedit.cursor = int(text.size());
        for (const QInputMethodEvent::Attribute &attribute : event->attributes()) {
            if (attribute.type == QInputMethodEvent::Cursor) {
                preedit.cursor = std::clamp(attribute.start, 0, int(text.size()));
            } else if (attribute.type == QInputMethodEvent::TextFormat) {
                const QTextCharFormat format = qvariant_cast<QTextFormat>(attribute.value).toCharFormat();
                if (format.isValid()) preedit.formats.append({attribute.start, attribute.length, format});
            }
        }
        // Without formats from the input method the whole composition is underlined, to set it
        // apart from stored text.
        if (preedit.formats.isEmpty()) {
            QTextCharFormat underline;
            underline.setFontUnderline(true);
            preedit.formats.append({0, int(text.size()), underline});
        }
    }
    // With no preedit text this sets an inactive preedit, which leaves the composition ended.
    m_layout->setPreedit(preedit);
    if (preedit.isActive()) scrollRangeToVisible({preedit.offset, 0});
    restartBlink();
    viewport()->update();
    event->accept();
}

QVariant TextView::inputMethodQuery(Qt::InputMethodQuery query) const {
    const qsizetype caret = caretOffset();
    const qsizetype anchor = m_editor->anchorOffset();
    const bool editable = isEditable();
    // Input methods see the caret's line, at most a kilo-character on each side.
    const qsizetype lineStart = m_storage ? m_storage->lineStart(m_storage->lineForOffset(caret)) : 0;
    const qsizetype lineEnd = m_storage ? m_storage->lineRange(m_storage->lineForOffset(caret), false).end() : 0;
    // With the caret at 5000 in a line from 4500 to 9000, the window runs from 4500 to 6024 and
    // the cursor position is 500. Positions and surrounding text must share this start, or the
    // input method would edit the wrong place.
    const qsizetype from = std::max(lineStart, caret - 1024);
    const qsizetype to = std::min(lineEnd, caret + 1024);
    const auto viewportRect = [&](qsizetype offset) {
        // Scrolling is taken off first, then the viewport's own position is added, since a ruler
        // or frame may set it apart from the widget's corner.
        const QRectF rect = caretRectInView(offset).translated(0, -scrollY());
        return rect.translated(viewport()->pos()).toAlignedRect();
    };
    switch (query) {
    case Qt::ImEnabled: return editable;
    case Qt::ImReadOnly: return !editable;
    case Qt::ImHints: return int(Qt::ImhMultiLine);
    case Qt::ImFont: return typingAttributes().font.value_or(textFont());
    // During a composition the rectangle stays at its start and does not follow the cursor within
    // it.
    case Qt::ImCursorRectangle: return viewportRect(hasMarkedText() ? m_layout->preedit().offset : caret);
    case Qt::ImAnchorRectangle: return viewportRect(anchor);
    case Qt::ImCursorPosition: return qlonglong(caret - from);
    // The anchor can lie far outside the window and is then reported at the nearer edge.
    case Qt::ImAnchorPosition: return qlonglong(std::clamp(anchor, from, to) - from);
    case Qt::ImAbsolutePosition: return qlonglong(caret);
    case Qt::ImSurroundingText: return m_storage ? m_storage->substring({from, to - from}) : QString();
    case Qt::ImTextBeforeCursor: return m_storage ? m_storage->substring({from, caret - from}) : QString();
    case Qt::ImTextAfterCursor: return m_storage ? m_storage->substring({caret, to - caret}) : QString();
    case Qt::ImCurrentSelection: {
        const TextRange selection = selectedRange();
        // Capped so that a query after Select All does not copy a huge text.
        return m_storage ? m_storage->substring({selection.location, std::min<qsizetype>(selection.length, 4096)})
                         : QString();
    }
    case Qt::ImMaximumTextLength: return QVariant();
    default: break;
    }
    return QAbstractScrollArea::inputMethodQuery(query);
}

// --- focus and appearance

void TextView::focusInEvent(QFocusEvent *event) {
    QAbstractScrollArea::focusInEvent(event);
    restartBlink();
    viewport()->update();
}

void TextView::focusOutEvent(QFocusEvent *event) {
    QAbstractScrollArea::focusOutEvent(event);
    // A composition cannot go on without the focus, so the input method is asked to commit what it
    // has.
    if (hasMarkedText()) QGuiApplication::inputMethod()->commit();
    m_blinkTimer.stop();
    // The button may be released while another widget has the focus, so the drag ends here.
    m_dragging = false;
    m_autoscrollTimer.stop();
    viewport()->update();
}

void TextView::changeEvent(QEvent *event) {
    QAbstractScrollArea::changeEvent(event);
    // A new font changes the text's measurements and so needs more than the repaint that suffices
    // for a palette or style change.
    if (event->type() == QEvent::FontChange) updateDefaultFont();
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) viewport()->update();
}
