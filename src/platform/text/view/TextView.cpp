// The text view's model side: storage, selection, scrolling, drawing and user edits.
#include "platform/text/view/TextView.h"

#include "platform/core/UndoManager.h"
#include "platform/text/view/FindBar.h"
#include "platform/text/view/RulerView.h"
#include "platform/text/core/TextFinder.h"
#include "platform/text/view/TextLayoutManager.h"
#include "platform/text/core/TextNavigation.h"
#include "platform/text/core/TextRanges.h"
#include "platform/text/view/TextRenderer.h"
#include "platform/text/view/TextScrollView.h"
#include "platform/text/core/TextStorage.h"
#include "platform/text/view/TextViewAccessible.h"
#include "platform/text/view/TextViewDelegate.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>

TextView::TextView(QWidget *parent)
    : QAbstractScrollArea(parent), m_layout(std::make_unique<TextLayoutManager>()),
      m_ownUndoManager(std::make_unique<UndoManager>()) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    m_layout->setDefaultFont(font());
    static const bool accessibilityInstalled = [] {
        QAccessible::installFactory(&TextViewAccessible::factory);
        return true;
    }();
    Q_UNUSED(accessibilityInstalled);
    connect(m_layout.get(), &TextLayoutManager::textEdited, this, &TextView::storageEdited);
    connect(m_layout.get(), &TextLayoutManager::layoutInvalidated, this, &TextView::layoutInvalidated);
    m_autoscrollTimer.setInterval(30);
    connect(&m_autoscrollTimer, &QTimer::timeout, this, &TextView::autoscroll);
    updateContainerWidth();
}

TextView::~TextView() {
    // The layout manager goes before the view's members it signals into.
    m_layout->disconnect(this);
}

void TextView::setTextStorage(TextStorage *storage) {
    if (storage == m_storage) return;
    clearPreedit();
    m_storage = storage;
    m_layout->setTextStorage(storage);
    m_undo.breakCoalescing();
    m_anchor = m_caret = 0;
    // The scroll range follows at the next layout pass: a hidden view estimates no heights yet.
    verticalScrollBar()->setValue(0);
    relayoutVisible();
    viewport()->update();
    Q_EMIT selectionChanged();
}

TextStorage *TextView::textStorage() const {
    return m_storage;
}

const TextContainer &TextView::textContainer() const {
    return m_layout->textContainer();
}

void TextView::setTextContainer(const TextContainer &container) {
    m_layout->setTextContainer(container);
    updateContainerWidth();
}

void TextView::setTextContainerInset(const QSizeF &inset) {
    if (inset == m_inset) return;
    m_inset = inset;
    updateContainerWidth();
    relayoutVisible();
    viewport()->update();
}

void TextView::setUndoManager(UndoManager *manager) {
    m_undoManager = manager;
    m_undo.breakCoalescing();
}

UndoManager *TextView::undoManager() const {
    return m_undoManager ? m_undoManager.data() : m_ownUndoManager.get();
}

void TextView::setEditable(bool editable) {
    if (editable == m_editable) return;
    m_editable = editable;
    setAttribute(Qt::WA_InputMethodEnabled, editable);
    restartBlink();
}

void TextView::setTypingAttributes(const TextAttributes &attributes) {
    m_typingAttributes = attributes;
    m_layout->setDefaultFont(attributes.font ? *attributes.font : font());
    viewport()->update();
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

TextRange TextView::selectedRange() const {
    return {std::min(m_anchor, m_caret), std::abs(m_caret - m_anchor)};
}

void TextView::setSelectedRange(TextRange range) {
    const qsizetype length = m_storage ? m_storage->length() : 0;
    range = range.clampedTo(length);
    setSelection(range.location, range.end(), false);
}

void TextView::setSelectedRanges(const QList<TextRange> &ranges) {
    setSelectedRange(ranges.isEmpty() ? TextRange() : ranges.first());
}

QString TextView::selectedText() const {
    return m_storage ? m_storage->substring(selectedRange()) : QString();
}

void TextView::setSelection(qsizetype anchor, qsizetype caret, bool byUser) {
    if (byUser) m_undo.breakCoalescing();
    if (m_storage) {
        const TextNavigation navigation(*m_storage);
        anchor = navigation.caretPosition(anchor);
        caret = navigation.caretPosition(caret);
    } else {
        anchor = caret = 0;
    }
    if (anchor == m_anchor && caret == m_caret) return;
    m_anchor = anchor;
    m_caret = caret;
    if (byUser && m_storage && m_storage->length() > 0) {
        // New text takes the attributes of the character before the caret, as it would extend it.
        const TextAttributes here = m_storage->attributesAt(std::max<qsizetype>(std::min(anchor, caret) - 1, 0));
        m_typingAttributes = m_typingAttributes.mergedWith(here);
    }
    restartBlink();
    viewport()->update();
    Q_EMIT selectionChanged();
    if (QAccessible::isActive()) {
        QAccessibleTextCursorEvent event(this, int(std::min<qsizetype>(m_caret, INT_MAX)));
        QAccessible::updateAccessibility(&event);
    }
}

// --- scrolling

qreal TextView::scrollY() const {
    return verticalScrollBar()->value();
}

void TextView::setScrollY(qreal y) {
    updateScrollRange();
    verticalScrollBar()->setValue(int(std::lround(std::clamp<qreal>(y, 0, verticalScrollBar()->maximum()))));
}

QRectF TextView::visibleRect() const {
    return QRectF(0, scrollY(), viewport()->width(), viewport()->height());
}

QPointF TextView::scrollOrigin() const {
    return {0, scrollY()};
}

void TextView::setScrollOrigin(const QPointF &origin) {
    setScrollY(origin.y());
}

qreal TextView::documentHeight() const {
    return std::max<qreal>(m_layout->usedHeight() + 2 * m_inset.height(), viewport()->height());
}

QPointF TextView::viewPointFromViewport(const QPoint &point) const {
    return QPointF(point) + QPointF(0, scrollY());
}

QPointF TextView::containerPointFromViewport(const QPoint &point) const {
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
        if (end.bottom() - target.top() <= viewport()->height()) target = target.united(end);
    }
    updateScrollRange();
    const qreal top = scrollY();
    const qreal height = viewport()->height();
    if (target.top() < top)
        setScrollY(target.top() - m_inset.height() * (target.top() <= m_inset.height() + 1 ? 1 : 0));
    else if (target.bottom() > top + height)
        setScrollY(target.bottom() - height + (range.end() >= m_storage->length() ? m_inset.height() : 0));
}

void TextView::ensureCaretVisible() {
    scrollRangeToVisible({m_caret, 0});
}

void TextView::updateContainerWidth() {
    if (!m_layout->textContainer().widthTracksTextView) return;
    m_layout->setContainerWidth(std::max<qreal>(viewport()->width() - 2 * m_inset.width(), 1));
}

void TextView::updateScrollRange() {
    QScrollBar *bar = verticalScrollBar();
    const int height = viewport()->height();
    const int maximum = std::max(0, int(std::ceil(documentHeight())) - height);
    const bool adjusting = std::exchange(m_adjustingScroll, true);
    bar->setRange(0, maximum);
    bar->setPageStep(std::max(height, 1));
    bar->setSingleStep(std::max(1, int(std::lround(m_layout->defaultLineHeight()))));
    m_adjustingScroll = adjusting;
}

void TextView::relayoutVisible() {
    if (m_relayingOut || !isVisible()) return;
    m_relayingOut = true;
    // Lines laid out for the first time correct their estimated heights. Keep the row at the
    // top of the viewport where it is, so the text does not jump while estimates are replaced.
    const qreal top = scrollY() - m_inset.height();
    const TextLayoutManager::Anchor anchor = m_layout->anchorAt(top);
    updateContainerWidth();
    const qreal width = m_layout->textContainer().width;
    const qreal height = viewport()->height();
    const qreal margin = std::max<qreal>(height / 2, 100);
    m_layout->ensureLayoutForRect(QRectF(0, top, width, height + margin));
    if (top > 0) m_layout->ensureLayoutForRect(QRectF(0, std::max<qreal>(top - margin, 0), width, std::min(margin, top)));
    const qreal anchored = top > 0 ? m_layout->anchorY(anchor) : top;
    updateScrollRange();
    const int value = int(std::lround(anchored + m_inset.height()));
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
    if (!m_adjustingScroll) relayoutVisible();
    viewport()->update();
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
    relayoutVisible();
}

// --- drawing

void TextView::paintEvent(QPaintEvent *event) {
    relayoutVisible();
    QPainter painter(viewport());
    if (m_drawsBackground) painter.fillRect(event->rect(), textBackgroundColor());
    const QPointF origin(m_inset.width(), m_inset.height() - scrollY());
    TextRenderer::Options options;
    options.selection = selectedRange();
    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    options.selectionColor = palette().color(group, QPalette::Highlight);
    if (!hasFocus()) options.selectionColor.setAlphaF(0.5);
    options.textColor = palette().color(QPalette::Text);
    options.caretColor = m_typingAttributes.foregroundColor.value_or(options.textColor);
    const bool composing = hasMarkedText();
    if (m_storage && m_editable && hasFocus() && (m_caretShown || composing) && (options.selection.isEmpty() || composing)) {
        options.caret = composing ? m_layout->preedit().offset : m_caret;
        options.caretLine = m_storage->lineForOffset(options.caret);
    }
    TextRenderer::draw(*m_layout, painter, QRectF(event->rect()).translated(-origin), origin, options);
}

void TextView::restartBlink() {
    m_caretShown = true;
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (hasFocus() && m_editable && flash > 0)
        m_blinkTimer.start(flash / 2, this);
    else
        m_blinkTimer.stop();
}

void TextView::timerEvent(QTimerEvent *event) {
    if (event->timerId() != m_blinkTimer.timerId()) {
        QAbstractScrollArea::timerEvent(event);
        return;
    }
    m_caretShown = !m_caretShown;
    if (!m_storage) return;
    const QRectF caret = caretRectInView(m_caret).translated(0, -scrollY());
    viewport()->update(caret.toAlignedRect().adjusted(-2, 0, 2, 0));
}

// --- edits

bool TextView::userEdit(TextRange range, const QString &text, bool typing, const QString &actionName) {
    if (!m_editable || !m_storage || !range.isWithin(m_storage->length())) return false;
    if (m_delegate && !m_delegate->textViewShouldChangeTextInRanges(this, {range}, {text})) return false;
    UndoManager *manager = m_allowsUndo ? undoManager() : nullptr;
    const bool recording = manager && manager->isUndoRegistrationEnabled();
    const AttributedString old = recording ? m_storage->attributedSubstring(range) : AttributedString();
    bool changed = false;
    {
        const bool editing = std::exchange(m_editing, true);
        if (m_typingAttributes.isEmpty())
            changed = m_storage->replaceCharacters(range, text);
        else
            changed = m_storage->replaceCharacters(range, AttributedString(text, m_typingAttributes));
        m_editing = editing;
    }
    if (!changed) return false;
    if (recording) {
        if (typing)
            m_undo.recordTyping(manager, m_storage, this, range, old, text.size());
        else
            m_undo.recordChange(manager, m_storage, this, range, old, text.size(), actionName);
    }
    const qsizetype caret = range.location + text.size();
    setSelection(caret, caret, false);
    m_goalX = -1;
    ensureCaretVisible();
    Q_EMIT textChanged();
    if (m_delegate) m_delegate->textDidChange(this);
    return true;
}

bool TextView::insertText(const QString &text) {
    return userEdit(selectedRange(), text, true, TextUndoRecorder::typingActionName());
}

bool TextView::replaceCharacters(TextRange range, const QString &text, const QString &actionName) {
    return userEdit(range, text, false, actionName);
}

void TextView::deleteRange(TextRange range, bool typing) {
    if (range.isEmpty()) return;
    userEdit(range, QString(), typing, typing ? TextUndoRecorder::typingActionName() : tr("Delete"));
}

void TextView::deleteBackward() {
    if (!m_storage) return;
    const TextRange selection = selectedRange();
    if (!selection.isEmpty()) return deleteRange(selection, true);
    const qsizetype from = TextNavigation(*m_storage).previousCharacter(m_caret);
    deleteRange({from, m_caret - from}, true);
}

void TextView::deleteForward() {
    if (!m_storage) return;
    const TextRange selection = selectedRange();
    if (!selection.isEmpty()) return deleteRange(selection, true);
    const qsizetype to = TextNavigation(*m_storage).nextCharacter(m_caret);
    deleteRange({m_caret, to - m_caret}, true);
}

void TextView::breakUndoCoalescing() {
    m_undo.breakCoalescing();
}

void TextView::storageEdited(const TextEdit &edit) {
    if (edit.changedCharacters() && !m_editing) {
        // An edit from elsewhere (undo, a programmatic change): keep the selection on its text.
        m_undo.breakCoalescing();
        const TextRange replaced{edit.range.location, edit.range.length - edit.changeInLength};
        const auto map = [&](qsizetype offset) {
            const qsizetype inside = std::min(offset, edit.range.end());
            return TextRanges::offsetAfterReplacement(replaced, offset, edit.range.length, inside);
        };
        if (hasMarkedText()) {
            Preedit preedit = m_layout->preedit();
            preedit.offset = std::min(map(preedit.offset), m_storage->length());
            m_layout->setPreedit(preedit);
        }
        const qsizetype length = m_storage->length();
        m_anchor = std::min(map(m_anchor), length);
        m_caret = std::min(map(m_caret), length);
        setSelection(m_anchor, m_caret, false);
    }
    updateScrollRange();
    viewport()->update();
    if (m_ruler) m_ruler->update();
    Q_EMIT visibleRectChanged();
    if (QAccessible::isActive() && edit.changedCharacters()) announceTextChange(edit);
}

// Tells assistive technology what changed. The removed characters are gone by now: their count
// is exact, their text is spaces, as Qt's own editors report it.
void TextView::announceTextChange(const TextEdit &edit) {
    const int position = int(std::min<qsizetype>(edit.range.location, INT_MAX));
    const qsizetype removed = edit.range.length - edit.changeInLength;
    const QString inserted = m_storage ? m_storage->substring(edit.range) : QString();
    const QString old(std::min<qsizetype>(removed, INT_MAX / 2), u' ');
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

void TextView::copy() {
    const TextRange selection = selectedRange();
    if (selection.isEmpty()) return;
    QGuiApplication::clipboard()->setText(selectedText(), QClipboard::Clipboard);
}

void TextView::cut() {
    const TextRange selection = selectedRange();
    if (selection.isEmpty() || !m_editable) return;
    // The clipboard changes only when the text really leaves: the delegate may refuse the edit.
    const QString text = selectedText();
    if (userEdit(selection, QString(), false, tr("Cut"))) QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

void TextView::paste() {
    if (!m_editable) return;
    const QMimeData *data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!data || !data->hasText()) return;
    QString text = data->text();
    // A note is saved as UTF-8, where a lone surrogate cannot go: show what will be saved.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    userEdit(selectedRange(), text, false, tr("Paste"));
}

void TextView::selectAll() {
    if (!m_selectable || !m_storage) return;
    setSelection(0, m_storage->length(), true);
}

void TextView::undo() {
    m_undo.breakCoalescing();
    if (UndoManager *manager = undoManager(); manager && !hasMarkedText()) manager->undo();
}

void TextView::redo() {
    m_undo.breakCoalescing();
    if (UndoManager *manager = undoManager(); manager && !hasMarkedText()) manager->redo();
}

// --- find

bool TextView::validateFindPanelAction(FindAction action) const {
    switch (action) {
    case FindAction::ShowFindInterface:
    case FindAction::HideFindInterface: return m_scrollView != nullptr;
    case FindAction::NextMatch:
    case FindAction::PreviousMatch: return m_storage && m_storage->length() > 0;
    case FindAction::SetFindString: return !selectedRange().isEmpty();
    }
    return false;
}

bool TextView::performFindPanelAction(FindAction action) {
    switch (action) {
    case FindAction::ShowFindInterface:
        if (!m_scrollView) return false;
        m_scrollView->showFindBar();
        return true;
    case FindAction::HideFindInterface:
        if (!m_scrollView) return false;
        m_scrollView->hideFindBar();
        setFocus();
        return true;
    case FindAction::SetFindString: {
        const QString string = selectedText();
        if (string.isEmpty()) return false;
        TextFinder::setFindString(string);
        if (m_scrollView && m_scrollView->findBar()) m_scrollView->findBar()->findStringChanged();
        return true;
    }
    case FindAction::NextMatch:
    case FindAction::PreviousMatch: {
        const QString string = TextFinder::findString();
        if (string.isEmpty()) return performFindPanelAction(FindAction::ShowFindInterface);
        if (!m_storage) return false;
        const bool forward = action == FindAction::NextMatch;
        const TextRange selection = selectedRange();
        const auto match = TextFinder::find(*m_storage, string, forward ? selection.end() : selection.location,
                                            forward ? TextFinder::Direction::Forward : TextFinder::Direction::Backward);
        if (m_scrollView && m_scrollView->findBar()) m_scrollView->findBar()->setNotFound(!match);
        if (!match) {
            QApplication::beep();
            return false;
        }
        setSelection(match->location, match->end(), true);
        scrollRangeToVisible(*match);
        return true;
    }
    }
    return false;
}

// --- ruler

TextScrollView *TextView::enclosingScrollView() const {
    return m_scrollView;
}

RulerView *TextView::verticalRuler() const {
    return m_ruler;
}

void TextView::setVerticalRuler(RulerView *ruler) {
    if (ruler == m_ruler) return;
    if (m_ruler) m_ruler->hide();
    m_ruler = ruler;
    if (ruler) ruler->setParent(this);
    tileRuler();
}

void TextView::setRulerVisible(bool visible) {
    m_rulerVisible = visible;
    tileRuler();
}

void TextView::tileRuler() {
    const bool shown = m_ruler && m_rulerVisible;
    const int thickness = shown ? int(std::ceil(m_ruler->ruleThickness())) : 0;
    if (viewportMargins().left() != thickness) setViewportMargins(thickness, 0, 0, 0);
    if (!m_ruler) return;
    if (shown) {
        const QRect port = viewport()->geometry();
        m_ruler->setGeometry(port.x() - thickness, port.y(), thickness, port.height());
        m_ruler->show();
        m_ruler->update();
    } else {
        m_ruler->hide();
    }
}
