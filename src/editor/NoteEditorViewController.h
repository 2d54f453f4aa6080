// The content of a note window: text view, line numbers, statistics bar and copy confirmation.
#pragma once

#include "editor/EditorStatistics.h"
#include "platform/core/Appearance.h"
#include "platform/core/NotificationCenter.h"
#include "platform/text/core/TextRange.h"
#include "platform/text/view/TextViewDelegate.h"

#include <QColor>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class AppearancePreferences;
class CopyConfirmationView;
class DocumentStatisticsPreferences;
class EditorFontPreferences;
class NoteDocument;
class NoteEditorQuickActionMenuProvider;
class NoteLineNumberRuler;
class NoteTextStorage;
class NoteTextView;
class TextViewContainer;
class DocumentStatisticsStatusView;
struct TextAttributes;

// Main thread only. The view is built on first access and owned by this controller (deleted
// with it, unless a window deleted it first). Every operation that needs the view does nothing
// before it is built or after it is gone. Observers and delayed work hold the controller weakly.
class NoteEditorViewController final : public QObject, public TextViewDelegate {
    Q_OBJECT

public:
    NoteEditorViewController(NoteDocument &document, AppearancePreferences &appearancePreferences,
                             EditorFontPreferences &fontPreferences,
                             DocumentStatisticsPreferences &documentStatisticsPreferences, QObject *parent = nullptr);
    ~NoteEditorViewController() override;
    Q_DISABLE_COPY_MOVE(NoteEditorViewController)

    // Builds everything on the first call.
    QWidget *view();
    bool isViewLoaded() const { return m_view != nullptr; }
    NoteTextView *textView() const;
    TextViewContainer *textViewContainer() const;
    DocumentStatisticsStatusView *statisticsStatusView() const;
    NoteLineNumberRuler *lineNumberRuler() const;
    CopyConfirmationView *copyConfirmationView() const;
    EditorStatistics &statistics() { return m_statistics; }

    // Raises and activates the window, and gives the text view the focus.
    void focusEditor();
    // Ruler and statistics bar as the preferences and the window's closed state ask.
    void applyViewOptions();
    void applyAppearance();
    void applyEditorFont();
    // The appearance the view's text colours were last applied for.
    std::optional<Appearance> lastColorAppearance() const { return m_lastColorAppearance; }

    void showConfirmation(const QString &message, const QString &symbolName, const QColor &tint,
                          const QString &imageDescription);
    void showCopyConfirmation(bool succeeded);
    QString copyConfirmationMessage() const;
    bool isCopyConfirmationVisible() const;

    // Auto Paste: appends through the document, keeps the user's selection and scroll position,
    // and draws the new text at once even when the window is in the background.
    void appendCapturedText(const QString &text, const QString &separator);
    // After a line clean-up: the old selection mapped through the removal (ranges in the
    // coordinates before it), then the remembered scroll position; again on the next turn.
    void restoreSelectionAfterRemoval(const QList<TextRange> &oldSelection, const QList<TextRange> &removedRanges,
                                      QPointF scrollOrigin);
    QList<TextRange> currentSelectedRanges() const;
    QPointF currentScrollOrigin() const;
    // Ends the typing step in progress, so a following programmatic edit is an undo step of its own.
    void breakUndoCoalescing();

    void setStatisticsWindowClosed(bool closed);
    bool isStatisticsWindowClosed() const { return m_windowClosed; }
    // The provider must be a QObject; it is held weakly.
    void setQuickActionMenuProvider(NoteEditorQuickActionMenuProvider *provider);
    // An extra condition for counting, answered by the window (say, "this is the selected tab").
    // Without it the view being visible in a window that is not minimised is enough.
    void setWindowShowingQuery(std::function<bool()> query) { m_windowShowingQuery = std::move(query); }

    // TextViewDelegate
    bool textViewShouldChangeTextInRanges(TextView *view, const QList<TextRange> &ranges,
                                          const QStringList &strings) override;
    QMenu *textViewMenuForEvent(TextView *view, QMenu *menu, QContextMenuEvent *event, qsizetype index) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadView();
    void installObservers();
    void setStatisticsObserversActive(bool active);
    void scheduleColorRefresh();
    void refreshTextColors(bool forced);
    Appearance effectiveAppearanceForMode() const;
    Appearance effectiveAppearance() const;
    SemanticColors colors() const;
    bool windowIsVisible() const;
    bool windowIsShowing() const;
    bool displayAppendedText(TextRange inserted);
    void watchWindow();

    QPointer<NoteDocument> m_document;
    NoteTextStorage &m_textStorage;
    AppearancePreferences &m_appearancePreferences;
    EditorFontPreferences &m_fontPreferences;
    DocumentStatisticsPreferences &m_documentStatisticsPreferences;
    EditorStatistics m_statistics;

    QPointer<QWidget> m_view;
    QPointer<TextViewContainer> m_container;
    QPointer<NoteTextView> m_textView;
    QPointer<DocumentStatisticsStatusView> m_statusView;
    QPointer<CopyConfirmationView> m_confirmation;
    QPointer<NoteLineNumberRuler> m_ruler;
    QPointer<QWidget> m_watchedWindow;

    ObserverToken m_appearanceObserver;
    ObserverToken m_fontObserver;
    ObserverToken m_statisticsPreferencesObserver;
    QMetaObject::Connection m_systemAppearanceObserver;
    QList<QMetaObject::Connection> m_statisticsObservers;

    QPointer<QObject> m_menuProviderObject;
    NoteEditorQuickActionMenuProvider *m_menuProvider = nullptr;
    std::function<bool()> m_windowShowingQuery;
    bool m_windowClosed = false;
    bool m_appearanceRefreshScheduled = false;
    std::optional<Appearance> m_lastColorAppearance;
};
