// The editable text widget: caret, selection, keys, mouse, clipboard, input methods and undo.
#pragma once

#include "platform/text/core/TextAttributes.h"
#include "platform/text/view/TextContainer.h"
#include "platform/text/core/TextEdit.h"
#include "platform/text/core/TextKeyBindings.h"
#include "platform/text/core/TextRange.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <optional>

class RulerView;
class TextEditingController;
class TextLayoutManager;
class TextStorage;
class TextViewDelegate;
class TextViewHost;
class UndoManager;

// A view of one TextStorage through its own TextLayoutManager. Lines wrap to the viewport's
// width; there is no horizontal scrolling. Coordinates called "view" below are those of the
// whole text (y = 0 at the top of the text, above the top inset), scrolled through the viewport;
// container coordinates are view coordinates minus textContainerOrigin().
//
// The selection is one range (reported as a list of one). The selection rules, the edits the user
// makes and their undo steps belong to editingController(), which the view drives from keys,
// mouse, input methods and menus; the delegate is asked before every user edit.
// Runs without a font or colour of their own are drawn in textFont() and textColor(): the
// editor's presentation stays a property of the view, not of the text.
// Line endings in the text are never rewritten; Return inserts LF.
class TextView : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit TextView(QWidget *parent = nullptr);
    ~TextView() override;
    Q_DISABLE_COPY_MOVE(TextView)

    // --- model
    void setTextStorage(TextStorage *storage);
    TextStorage *textStorage() const;
    TextLayoutManager *layoutManager() const { return m_layout.get(); }
    const TextContainer &textContainer() const;
    void setTextContainer(const TextContainer &container);
    QSizeF textContainerInset() const { return m_inset; }
    void setTextContainerInset(const QSizeF &inset);
    QPointF textContainerOrigin() const { return {m_inset.width(), m_inset.height()}; }

    TextEditingController *editingController() const { return m_editor.get(); }
    void setDelegate(TextViewDelegate *delegate) { m_delegate = delegate; }
    TextViewDelegate *delegate() const { return m_delegate; }
    // Not owned; nullptr goes back to the view's own manager.
    void setUndoManager(UndoManager *manager);
    UndoManager *undoManager() const;
    bool allowsUndo() const;
    void setAllowsUndo(bool allows);

    bool isEditable() const;
    void setEditable(bool editable);
    bool isSelectable() const;
    void setSelectable(bool selectable);

    // Attributes given to typed and pasted text; their font also sizes the empty last line.
    TextAttributes typingAttributes() const;
    void setTypingAttributes(const TextAttributes &attributes);
    // The colour of text without one of its own; invalid means the palette's text colour.
    QColor textColor() const;
    void setTextColor(const QColor &color);
    // The font of text without one of its own (unless the typing attributes name one); unset
    // means the widget's font.
    QFont textFont() const;
    void setTextFont(const QFont &font);
    // What text with these attributes is drawn with: the view's font and colour filled in.
    TextAttributes displayedAttributes(const TextAttributes &attributes) const;
    QColor textBackgroundColor() const;
    void setTextBackgroundColor(const QColor &color);
    bool drawsBackground() const { return m_drawsBackground; }
    void setDrawsBackground(bool draws);

    // --- selection
    TextRange selectedRange() const;
    QList<TextRange> selectedRanges() const { return {selectedRange()}; }
    // Clamped to the text and moved off the middle of CR LF and surrogate pairs.
    void setSelectedRange(TextRange range);
    // Only the first range is used (an empty list selects nothing at offset 0).
    void setSelectedRanges(const QList<TextRange> &ranges);
    qsizetype caretOffset() const;
    QString selectedText() const;

    // --- scrolling and geometry
    QRectF visibleRect() const;
    QPointF scrollOrigin() const;
    void setScrollOrigin(const QPointF &origin);
    void scrollRangeToVisible(TextRange range);
    // Height of the whole text with both insets (at least the viewport's).
    qreal documentHeight() const;
    QPointF viewPointFromViewport(const QPoint &point) const;
    QPointF containerPointFromViewport(const QPoint &point) const;
    // The caret rectangle at offset in view coordinates.
    QRectF caretRectInView(qsizetype offset) const;

    // --- editing as the user does it (delegate asked, undoable)
    // Inserts in place of the selection as typing; false when refused or not editable.
    bool insertText(const QString &text);
    // Replaces a range with a string as one undoable edit with the given action name.
    bool replaceCharacters(TextRange range, const QString &text, const QString &actionName);
    void breakUndoCoalescing();
    bool isCoalescingUndo() const;
    bool hasMarkedText() const;

    // --- find
    enum class FindAction { ShowFindInterface, NextMatch, PreviousMatch, SetFindString, HideFindInterface };
    // Does the action; false when it cannot (no text to find, no find bar for the interface).
    bool performFindPanelAction(FindAction action);
    bool validateFindPanelAction(FindAction action) const;
    // The widget holding the view and its find bar, if any. Not owned.
    void setHost(TextViewHost *host) { m_host = host; }
    TextViewHost *host() const { return m_host; }

    // --- the vertical ruler at the viewport's left (placed by its container)
    void setVerticalRuler(RulerView *ruler);
    RulerView *verticalRuler() const;
    void setRulerVisible(bool visible);
    bool isRulerVisible() const { return m_rulerVisible; }
    void tileRuler();

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

public Q_SLOTS:
    void cut();
    void copy();
    void paste();
    void selectAll();
    void undo();
    void redo();
    void deleteBackward();
    void deleteForward();

Q_SIGNALS:
    // The one report of a selection change (caret moves included).
    void selectionChanged();
    // After each user edit, and after edits from elsewhere.
    void textChanged();
    // Scrolled, resized or relaid out: a ruler redraws.
    void visibleRectChanged();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    // The menu offered before the delegate sees it: undo, clipboard and selection items.
    virtual QMenu *createStandardContextMenu();

private:
    enum class Granularity { Character, Word, Paragraph };

    void performBinding(const TextKeyBinding &binding);
    void move(TextMovement movement, bool extend);
    qsizetype destination(TextMovement movement, qsizetype from);
    void selectionDidChange();
    void userEditDone();
    void storageEdited(const TextEdit &edit);
    void updateDefaultFont();
    void announceTextChange(const TextEdit &edit);
    void layoutInvalidated();
    void relayoutVisible();
    void updateScrollRange();
    void updateContainerWidth();
    void ensureCaretVisible();
    void restartBlink();
    void selectAt(qsizetype offset, Granularity granularity, bool extend);
    void autoscroll();
    void clearPreedit();
    qreal scrollY() const;
    void setScrollY(qreal y);

    std::unique_ptr<TextLayoutManager> m_layout;
    std::unique_ptr<TextEditingController> m_editor;
    QPointer<TextStorage> m_storage;
    TextViewDelegate *m_delegate = nullptr;
    QSizeF m_inset{0, 0};
    QColor m_backgroundColor;
    QColor m_textColor;
    std::optional<QFont> m_textFont;
    TextViewHost *m_host = nullptr;
    QPointer<RulerView> m_ruler;
    bool m_rulerVisible = false;

    qreal m_goalX = -1;
    bool m_drawsBackground = true;
    bool m_adjustingScroll = false;
    bool m_relayingOut = false;

    // Mouse selection: the unit range clicked first, extended by dragging.
    Granularity m_granularity = Granularity::Character;
    TextRange m_clickRange;
    bool m_dragging = false;
    QPoint m_lastMousePosition;
    QTimer m_autoscrollTimer;
    QElapsedTimer m_lastDoubleClick;
    QPoint m_doubleClickPosition;

    QBasicTimer m_blinkTimer;
    bool m_caretShown = true;
};
