// NoteEditorViewController: building the editor, following the preferences, and programmatic edits.
#include "editor/NoteEditorViewController.h"

#include "document/NoteDocument.h"
#include "document/NoteTextStorage.h"
#include "editor/CopyConfirmationView.h"
#include "editor/DocumentStatisticsStatusView.h"
#include "editor/NoteEditorQuickActionMenuProvider.h"
#include "editor/NoteLineNumberRuler.h"
#include "editor/NoteTextView.h"
#include "editor/SelectionRemapping.h"
#include "editor/StatisticsScheduler.h"
#include "platform/core/MainQueue.h"
#include "platform/core/ThemeWatcher.h"
#include "platform/core/UndoManager.h"
#include "platform/core/UndoRegistrationPause.h"
#include "platform/text/core/TextEditingSession.h"
#include "platform/text/view/TextLayoutManager.h"
#include "platform/text/view/TextViewContainer.h"
#include "preferences/AppearancePreferences.h"
#include "preferences/DocumentStatisticsPreferences.h"
#include "preferences/EditorFontPreferences.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QVBoxLayout>

// Builds a note's editing view on demand and keeps it matched to the preferences, the desktop's
// appearance and the document's text. The first call of view() runs loadView(), which ties a text
// view to the document's storage, applies colours and options, and then installs observers that
// lead back into the same apply methods. Counting is driven from here through callbacks and
// requests whenever visibility, selection or options change. Edits made by the program save the
// selection and scroll position first and put them back afterwards, partly on a later turn of the
// main queue.
NoteEditorViewController::NoteEditorViewController(NoteDocument &document, AppearancePreferences &appearancePreferences,
                                                   EditorFontPreferences &fontPreferences,
                                                   DocumentStatisticsPreferences &documentStatisticsPreferences,
                                                   QObject *parent)
    : QObject(parent), m_document(&document), m_textStorage(*document.textStorage()),
      m_appearancePreferences(appearancePreferences), m_fontPreferences(fontPreferences),
      m_documentStatisticsPreferences(documentStatisticsPreferences),
      m_statistics(m_textStorage, documentStatisticsPreferences, StatisticsScheduler::shared()) {
    // These callbacks read the controller's state at the moment they are called, so they can be
    // set before a view exists. The bare this relies on m_statistics being a member of the
    // controller.
    m_statistics.selectedRanges = [this] { return currentSelectedRanges(); };
    m_statistics.viewIsLoaded = [this] { return m_view && m_textView; };
    m_statistics.windowIsShowing = [this] { return windowIsShowing(); };
    // Without a bar, because no metric is chosen or the window is closed, the counts are simply
    // dropped.
    m_statistics.display = [this](const DocumentStatistics &counts, bool selection) {
        if (m_statusView) m_statusView->setStatistics(counts, selection);
    };
}

NoteEditorViewController::~NoteEditorViewController() {
    // If no view was ever loaded, this handle is empty and disconnecting it does nothing.
    disconnect(m_systemAppearanceObserver);
    setStatisticsObserversActive(false);
    m_statistics.setActive(false);
    if (m_textView) {
        // The delegate and the appearance hook come off before the storage is detached, so nothing
        // set off by the detaching returns here through them.
        m_textView->setDelegate(nullptr);
        m_textView->effectiveAppearanceDidChange = nullptr;
        // The layout manager stops following the storage, which outlives this editor.
        m_textView->setTextStorage(nullptr);
    }
    // Deleted in the destructor body, while the members still exist. If a window deleted the view
    // first, the QPointer is null and the delete does nothing.
    delete m_view.data();
}

// --- the view

QWidget *NoteEditorViewController::view() {
    // Also null after a window has deleted the view, in which case the next call builds a new one.
    if (!m_view) loadView();
    return m_view;
}

NoteTextView *NoteEditorViewController::textView() const { return m_textView; }
TextViewContainer *NoteEditorViewController::textViewContainer() const { return m_container; }
DocumentStatisticsStatusView *NoteEditorViewController::statisticsStatusView() const { return m_statusView; }
NoteLineNumberRuler *NoteEditorViewController::lineNumberRuler() const { return m_ruler; }
CopyConfirmationView *NoteEditorViewController::copyConfirmationView() const { return m_confirmation; }

// Creates the widgets first and applies preferences last, because the apply methods return early
// while the view, container or text view is null. It can run again for the same controller once a
// window has deleted the earlier view.
void NoteEditorViewController::loadView() {
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("NoteEditorView"));
    m_view = view;
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *textView = new NoteTextView;
    m_textView = textView;
    TextContainer container;
    container.lineFragmentPadding = 0;
    container.widthTracksTextView = true;
    textView->setTextContainer(container);
    textView->setTextContainerInset(QSizeF(5, 5));
    textView->setTextStorage(&m_textStorage);
    // Typing is registered with the document's own undo manager, the same one appendCapturedText()
    // pauses.
    if (m_document && m_document->undoManager()) textView->setUndoManager(m_document->undoManager());
    textView->setDelegate(this);
    textView->setEditable(true);
    textView->setSelectable(true);
    textView->setAllowsUndo(true);
    textView->setDrawsBackground(true);
    textView->setAccessibleName(tr("Note text"));
    // The hook is stored in the text view, so it holds the controller weakly and does nothing once
    // that is gone.
    QPointer<NoteEditorViewController> self(this);
    textView->effectiveAppearanceDidChange = [self] {
        if (self) self->scheduleColorRefresh();
    };

    auto *textViewContainer = new TextViewContainer(textView, view);
    m_container = textViewContainer;
    layout->addWidget(textViewContainer, 1);

    // Left out of the layout, so it floats over the text instead of taking space from it. Being
    // created after the container, it is stacked above it.
    m_confirmation = new CopyConfirmationView(view);
    m_confirmation->setAnchor(textViewContainer);

    view->installEventFilter(this);
    // The note's font and colour are the view's: the text itself carries none.
    textView->setTextFont(m_fontPreferences.font());
    // Appearance comes first so the colours are set before the optional ruler and bar are added.
    // Its refresh is forced, since m_lastColorAppearance may still hold the value of an earlier
    // view.
    applyAppearance();
    applyViewOptions();
    installObservers();
}

void NoteEditorViewController::installObservers() {
    // One set of observers serves the controller for its whole life, even if the view is rebuilt,
    // because they call the controller and not a widget. The first token stands for the whole set.
    if (m_appearanceObserver.isActive()) return;
    NotificationCenter &center = NotificationCenter::defaultCenter();
    QPointer<NoteEditorViewController> self(this);
    m_appearanceObserver = center.observe(AppearancePreferences::didChangeNotification(), &m_appearancePreferences,
                                          NotificationDelivery::MainQueue, [self](const Notification &) {
                                              if (self) self->applyAppearance();
                                          });
    m_fontObserver = center.observe(EditorFontPreferences::didChangeNotification(), &m_fontPreferences,
                                    NotificationDelivery::MainQueue, [self](const Notification &) {
                                        if (self) self->applyEditorFont();
                                    });
    m_statisticsPreferencesObserver =
        center.observe(DocumentStatisticsPreferences::didChangeNotification(), &m_documentStatisticsPreferences,
                       NotificationDelivery::MainQueue, [self](const Notification &) {
                           if (self) self->applyViewOptions();
                       });
    // "Automatic" follows the desktop: a new palette reaches the text view, which asks for a
    // colour refresh like any other change of its appearance.
    m_systemAppearanceObserver = connect(&ThemeWatcher::shared(), &ThemeWatcher::systemAppearanceChanged, this, [this] {
        // With a fixed light or dark mode, a change of the desktop's theme is ignored.
        if (m_view && m_appearancePreferences.mode() == AppearanceMode::automatic)
            m_view->setPalette(AppearancePalette::palette(effectiveAppearanceForMode()));
    });
}

// Listens to the view and to the window around it, and passes the result of the base class on, so
// no event is swallowed here.
bool NoteEditorViewController::eventFilter(QObject *watched, QEvent *event) {
    const QEvent::Type type = event->type();
    if (watched == m_view) {
        if (type == QEvent::Show) {
            // The view may have been put into a window, or into a different one, since it was last
            // shown.
            watchWindow();
            QPointer<NoteEditorViewController> self(this);
            // Focusing shows, raises and activates the window, so it waits until the current show
            // event has been handled. By then the view may be hidden again, hence the second
            // check.
            MainQueue::async([self] {
                if (self && self->m_view && self->m_view->isVisible()) self->focusEditor();
            });
            m_statistics.requestStatistics();
        } else if (type == QEvent::Hide) {
            m_statistics.requestStatistics();
        } else if (type == QEvent::ParentChange) {
            // A new parent can mean a new top-level window, whose state must be followed in place
            // of the old one's.
            watchWindow();
        } else if (type == QEvent::WindowStateChange) {
            m_statistics.requestStatistics(); // the view is its own window
        }
    } else if (watched == m_watchedWindow &&
               (type == QEvent::WindowStateChange || type == QEvent::Show || type == QEvent::Hide)) {
        m_statistics.requestStatistics();
    }
    return QObject::eventFilter(watched, event);
}

// Minimising and restoring the window start and stop counting.
void NoteEditorViewController::watchWindow() {
    QWidget *window = m_view ? m_view->window() : nullptr;
    // A view that is its own window already has the filter from loadView(). Recording it here
    // would make a later removeEventFilter() take that filter away as well.
    if (window == m_view) window = nullptr;
    // Reached on each show, usually with the window unchanged.
    if (window == m_watchedWindow) return;
    if (m_watchedWindow) m_watchedWindow->removeEventFilter(this);
    m_watchedWindow = window;
    if (window) window->installEventFilter(this);
}

bool NoteEditorViewController::windowIsVisible() const {
    // Qt still reports a widget in a minimised window as visible, so minimising needs its own
    // test.
    if (!m_view || !m_view->isVisible() || m_view->window()->isMinimized()) return false;
    const Qt::ApplicationState state = QGuiApplication::applicationState();
    // An inactive application still counts as visible, since its windows can be in plain sight
    // behind another program's.
    return state != Qt::ApplicationHidden && state != Qt::ApplicationSuspended;
}

// Used for counting, where the window may add its own condition. Drawing captured text asks
// windowIsVisible() instead and so ignores that condition.
bool NoteEditorViewController::windowIsShowing() const {
    return windowIsVisible() && (!m_windowShowingQuery || m_windowShowingQuery());
}

void NoteEditorViewController::focusEditor() {
    if (!m_view || !m_textView) return;
    // A view not yet placed in a window has nothing to bring forward.
    if (!m_view->parentWidget() && !m_view->isVisible()) return;
    QWidget *window = m_view->window();
    // Clears just the minimised bit, so a window that was both minimised and maximised comes back
    // maximised.
    if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
    if (!m_textView->hasFocus()) m_textView->setFocus(Qt::OtherFocusReason);
}

// --- view options

void NoteEditorViewController::applyViewOptions() {
    if (!m_view || !m_container || !m_textView) return;
    // Passed on before the steps below, so that activating and requesting statistics already work
    // with the current closed state.
    m_statistics.setWindowClosed(m_windowClosed);

    if (m_documentStatisticsPreferences.showsLineNumbers() && !m_windowClosed) {
        // This method runs again on each change of the preferences, so an existing ruler is kept.
        // The QPointer turns null when the ruler is deleted, which lets a later call create a new
        // one.
        if (!m_ruler) {
            m_ruler = new NoteLineNumberRuler(m_container, m_textView, m_textStorage);
            m_container->setVerticalRulerView(m_ruler);
            m_container->setRulersVisible(true);
        }
    } else if (m_ruler) {
        m_container->setRulersVisible(false);
        m_container->setVerticalRulerView(nullptr); // deletes the ruler
    }

    // The metrics are a set of flags, and an empty set means no bar at all.
    const bool showsBar = m_documentStatisticsPreferences.metrics().toInt() != 0;
    if (showsBar && !m_windowClosed) {
        if (!m_statusView) {
            m_statusView = new DocumentStatisticsStatusView(m_view);
            m_view->layout()->addWidget(m_statusView);
            // The new bar is a later sibling and would otherwise be stacked above the
            // confirmation.
            if (m_confirmation) m_confirmation->raise();
            setStatisticsObserversActive(true);
        }
        // Also when it was on: the metrics may have changed, and line tracking with them.
        m_statistics.setActive(true);
    } else {
        // Harmless when there is no bar: the connection list is then empty and deleting a null
        // pointer does nothing.
        setStatisticsObserversActive(false);
        m_statistics.setActive(false);
        delete m_statusView.data();
    }

    m_statistics.requestStatistics();
    m_statistics.refreshStatisticsDisplay();
    // Lays the view out now instead of on the next event, so the text area has its new size when
    // this method returns.
    m_view->layout()->activate();
}

// Drops the old connections first, so calling it twice with true, or after the view was rebuilt,
// never leaves a request connected twice.
void NoteEditorViewController::setStatisticsObserversActive(bool active) {
    for (const QMetaObject::Connection &connection : std::as_const(m_statisticsObservers)) disconnect(connection);
    m_statisticsObservers.clear();
    if (!active || !m_textView) return;
    const auto request = [this] { m_statistics.requestStatistics(); };
    m_statisticsObservers.append(connect(m_textView, &TextView::selectionChanged, this, request));
    if (auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        m_statisticsObservers.append(connect(application, &QGuiApplication::applicationStateChanged, this, request));
}

// Records the state and tells the statistics. The ruler and the bar stay as they are until
// applyViewOptions() next runs.
void NoteEditorViewController::setStatisticsWindowClosed(bool closed) {
    m_windowClosed = closed;
    m_statistics.setWindowClosed(closed);
}

// --- appearance and font

Appearance NoteEditorViewController::effectiveAppearanceForMode() const {
    // A fixed mode wins; automatic leaves the switch and takes the desktop's appearance.
    switch (m_appearancePreferences.mode()) {
    case AppearanceMode::light: return Appearance::light;
    case AppearanceMode::dark: return Appearance::dark;
    case AppearanceMode::automatic: break;
    }
    return ThemeWatcher::shared().systemAppearance();
}

// Reads the palette the text view really has, which may differ from the preference until a new
// palette is set. Before the view exists the preference decides.
Appearance NoteEditorViewController::effectiveAppearance() const {
    return m_textView ? AppearancePalette::appearanceOf(m_textView->palette()) : effectiveAppearanceForMode();
}

SemanticColors NoteEditorViewController::colors() const { return SemanticColors::forAppearance(effectiveAppearance()); }

void NoteEditorViewController::applyAppearance() {
    if (!m_view) return;
    // The palette reaches every part of the editor: container, text view, bar, ruler.
    m_view->setPalette(AppearancePalette::palette(effectiveAppearanceForMode()));
    // Must follow setPalette(), because the refresh reads the appearance back from the text view's
    // palette. If the new palette also fires the hook, the scheduled refresh finds this appearance
    // already applied and returns.
    refreshTextColors(true);
}

void NoteEditorViewController::scheduleColorRefresh() {
    // Several palette changes within one turn share a single refresh.
    if (m_appearanceRefreshScheduled) return;
    m_appearanceRefreshScheduled = true;
    QPointer<NoteEditorViewController> self(this);
    MainQueue::async([self] {
        if (!self) return;
        // Cleared before the refresh, so a change arising during it can schedule another.
        self->m_appearanceRefreshScheduled = false;
        self->refreshTextColors(false);
    });
}

void NoteEditorViewController::refreshTextColors(bool forced) {
    if (!m_textView) return;
    const Appearance appearance = effectiveAppearance();
    // A switch from light to dark and back within one turn ends here without touching the view.
    if (!forced && m_lastColorAppearance == appearance) return;
    m_lastColorAppearance = appearance;
    // Only the view changes: the note's text, its undo steps and its edited state stay as they are.
    const SemanticColors palette = SemanticColors::forAppearance(appearance);
    m_textView->setTextBackgroundColor(palette.textBackground);
    m_textView->setTextColor(palette.text);
    if (m_ruler) m_ruler->update();
}

void NoteEditorViewController::applyEditorFont() {
    if (!m_textView) return;
    // Read before the font is set, since the new layout could move both.
    const QList<TextRange> selection = m_textView->selectedRanges();
    const QPointF origin = m_textView->scrollOrigin();
    // Every line is laid out again in the new font; the caret and the scroll position stay.
    m_textView->setTextFont(m_fontPreferences.font());
    m_textView->setSelectedRanges(selection);
    m_textView->setScrollOrigin(origin);
    m_textView->viewport()->update();
    if (m_ruler) m_ruler->update();
}

// --- confirmation

void NoteEditorViewController::showConfirmation(const QString &message, const QString &symbolName, const QColor &tint,
                                                const QString &imageDescription) {
    if (!m_view || !m_confirmation) return;
    m_confirmation->showConfirmation(message, symbolName, tint, imageDescription);
}

void NoteEditorViewController::showCopyConfirmation(bool succeeded) {
    // Without a view the colours come from the preference, and showConfirmation() then returns
    // without showing anything.
    const SemanticColors palette = colors();
    if (succeeded)
        showConfirmation(tr("Copied to Clipboard"), QStringLiteral("checkmark.circle.fill"), palette.systemGreen,
                         tr("Copied"));
    else
        showConfirmation(tr("Couldn’t Copy"), QStringLiteral("exclamationmark.triangle.fill"), palette.systemOrange,
                         tr("Copy failed"));
}

QString NoteEditorViewController::copyConfirmationMessage() const {
    return m_confirmation ? m_confirmation->message() : QString();
}

bool NoteEditorViewController::isCopyConfirmationVisible() const {
    return m_confirmation && m_confirmation->isConfirmationVisible();
}

// --- programmatic edits

void NoteEditorViewController::appendCapturedText(const QString &text, const QString &separator) {
    // Works without a view too: the text still goes into the document, and the steps for
    // selection, scrolling and drawing are skipped.
    if (!m_document) return;
    const bool loaded = m_textView != nullptr;
    // Taken before the append, which changes the text under the selection and can scroll the view.
    const QList<TextRange> selection = loaded ? m_textView->selectedRanges() : QList<TextRange>();
    const QPointF origin = loaded ? m_textView->scrollOrigin() : QPointF();
    const std::optional<TextRange> inserted = m_document->appendAutoPasteText(text, separator);
    // Nothing was appended, so there is nothing to clean up or draw.
    if (!inserted) return;

    // The captured text shows in the editor's font and colour like typed text: it keeps none
    // of its own, whatever it may have taken from the text before it.
    TextRange plain;
    // The lookup also yields the run of equal attributes at the start of the insertion. For text
    // inserted at 10 to 30, a plain run reaching 30 needs no work, while one ending at 20 means
    // that something styled follows, and the whole insertion is cleared.
    if (!m_textStorage.attributesAt(inserted->location, &plain).isEmpty() || plain.end() < inserted->end()) {
        // Clearing the attributes must not become an undo step of its own. The session is declared
        // after the pause and so ends before it, which keeps undo paused while the edit is closed.
        const UndoRegistrationPause pause(m_document->undoManager());
        const TextEditingSession session(m_textStorage);
        m_textStorage.setAttributes(*inserted, TextAttributes());
    }

    if (!m_textView) return;
    // The user's caret and scroll position stay where they were.
    m_textView->setSelectedRanges(selection);
    m_textView->setScrollOrigin(origin);
    // False means the view was merely marked for redrawing, so no second pass is queued.
    if (!displayAppendedText(*inserted)) return;
    QPointer<NoteEditorViewController> self(this);
    const TextRange range = *inserted;
    // Repeats the scroll position and the drawing once pending work has run, checking visibility
    // anew. The selection is not set again, so a caret moved in the meantime stays where it is.
    MainQueue::async([self, origin, range] {
        if (!self || !self->m_textView || !self->windowIsVisible()) return;
        self->m_textView->setScrollOrigin(origin);
        self->displayAppendedText(range);
    });
}

// Draws at once rather than on the next paint pass, so a window in the background shows the
// captured text too. False when it only marked things for redrawing.
bool NoteEditorViewController::displayAppendedText(TextRange inserted) {
    if (!m_textView || !m_view) return false;
    m_textView->viewport()->update();
    m_view->update();
    // Laying out a very long insertion at once would hold up the main thread, and a hidden window
    // has nothing to show. The update() calls above then have to do.
    if (inserted.length > NoteDocument::largeTextLimit || !windowIsVisible()) return false;
    TextLayoutManager &layout = *m_textView->layoutManager();
    // On the delayed call the text may have become shorter than when the range was taken.
    const TextRange range = inserted.clampedTo(m_textStorage.length());
    // Discards and rebuilds the layout of the inserted range alone, so that repaint() finds it
    // ready.
    layout.invalidateLayoutForCharacterRange(range);
    layout.ensureLayoutForCharacterRange(range);
    m_view->repaint();
    return true;
}

void NoteEditorViewController::restoreSelectionAfterRemoval(const QList<TextRange> &oldSelection,
                                                            const QList<TextRange> &removedRanges,
                                                            QPointF scrollOrigin) {
    if (!m_textView) return;
    // Mapped once, and the same result is used for both passes, because the old ranges refer to
    // the text before the removal.
    const QList<TextRange> selection = SelectionRemapping::rangesAfterRemoval(oldSelection, removedRanges);
    m_textView->setSelectedRanges(selection);
    m_textView->setScrollOrigin(scrollOrigin);
    // Once more after the layout the removal caused has settled.
    QPointer<NoteTextView> textView = m_textView;
    MainQueue::async([textView, selection, scrollOrigin] {
        if (!textView) return;
        textView->setSelectedRanges(selection);
        textView->setScrollOrigin(scrollOrigin);
    });
}

QList<TextRange> NoteEditorViewController::currentSelectedRanges() const {
    return m_textView ? m_textView->selectedRanges() : QList<TextRange>();
}

QPointF NoteEditorViewController::currentScrollOrigin() const {
    return m_textView ? m_textView->scrollOrigin() : QPointF();
}

void NoteEditorViewController::breakUndoCoalescing() {
    if (m_textView) m_textView->breakUndoCoalescing();
}

// --- text view delegate

bool NoteEditorViewController::textViewShouldChangeTextInRanges(TextView *, const QList<TextRange> &ranges,
                                                                const QStringList &strings) {
    // Never refuses a change. The call serves to tell the document beforehand how much text will
    // go and come; without strings there is nothing to measure.
    if (strings.isEmpty() || !m_document) return true;
    // Totals over the whole edit: replacing ranges of 3 and 4 characters with two strings of 2
    // reports 7 replaced and 4 inserted.
    qsizetype replaced = 0;
    for (const TextRange &range : ranges) replaced += range.length;
    qsizetype inserted = 0;
    for (const QString &string : strings) inserted += string.size();
    m_document->prepareForTextChange(replaced, inserted);
    return true;
}

QMenu *NoteEditorViewController::textViewMenuForEvent(TextView *, QMenu *menu, QContextMenuEvent *, qsizetype) {
    if (!menu) return menu;
    const QList<QAction *> existing = menu->actions();
    // A menu that already holds marked items is returned unchanged, so asking twice for the same
    // menu adds no duplicates.
    for (const QAction *item : existing)
        if (NoteEditorQuickActionMenuProvider::isContextQuickAction(item)) return menu;
    // m_menuProvider is a plain pointer and would dangle after the provider's deletion; the
    // QPointer beside it turns null and shows when it may still be used.
    if (!m_menuProviderObject || !m_menuProvider) return menu;
    const QList<QAction *> items = m_menuProvider->quickActionContextMenuItems();
    if (items.isEmpty()) return menu;
    // Avoids a separator at the top of an empty menu and two in a row.
    if (!existing.isEmpty() && !existing.last()->isSeparator()) menu->addSeparator();
    for (QAction *item : items) {
        if (!item) continue;
        // Items nobody owns go with the menu; the provider's own items stay its own.
        if (!item->parent()) item->setParent(menu);
        menu->addAction(item);
    }
    return menu;
}

void NoteEditorViewController::setQuickActionMenuProvider(NoteEditorQuickActionMenuProvider *provider) {
    // The interface does not derive from QObject, so this casts across to the object's other base
    // and gives null if there is none.
    QObject *object = provider ? dynamic_cast<QObject *>(provider) : nullptr;
    if (provider && !object) {
        qWarning("NoteEditorViewController: the quick action menu provider must be a QObject");
        provider = nullptr;
    }
    // Both pointers are set together, as textViewMenuForEvent() relies on one to vouch for the
    // other. A null provider clears them.
    m_menuProvider = provider;
    m_menuProviderObject = object;
}
