// NoteWindowController: hosts the note editor until tabbed note windows exist.
#include "app/NoteWindowController.h"

#include "app/PlaceholderWindow.h"
#include "document/LineCleanupKind.h"
#include "document/NoteDocument.h"
#include "document/NoteTextStorage.h"
#include "editor/NoteEditorViewController.h"
#include "editor/NoteTextView.h"
#include "platform/core/Appearance.h"
#include "preferences/ApplicationPreferences.h"
#include "preferences/DocumentStatisticsPreferences.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>

#include <algorithm>

NoteWindowController::NoteWindowController(NoteDocument &document, AppServices &services,
                                           DocumentController &controller)
    : m_services(services), m_document(&document),
      m_editor(std::make_unique<NoteEditorViewController>(document, services.appearance, services.editorFont,
                                                          services.documentStatistics)) {
    auto *window = new PlaceholderWindow(&document, controller);
    ApplicationPreferences &application = services.application;
    QScreen *screen = QApplication::activeWindow() ? QApplication::activeWindow()->screen() : nullptr;
    if (!screen) screen = QGuiApplication::primaryScreen();
    window->resize(initialWindowSize(application.defaultWindowWidth(), application.defaultWindowHeight(),
                                     screen ? screen->availableGeometry() : QRect()));
    window->setContent(m_editor->view());
    m_window = window;
    buildMenus();
}

QSize NoteWindowController::initialWindowSize(qlonglong width, qlonglong height, const QRect &available) {
    // The stored size has no upper bound (and may not even fit in an int): a window never starts
    // larger than the area its screen offers, or than a sane size when there is no screen.
    constexpr qlonglong withoutScreen = 4096;
    const qlonglong maxWidth = available.width() > 0 ? available.width() : withoutScreen;
    const qlonglong maxHeight = available.height() > 0 ? available.height() : withoutScreen;
    return QSize(static_cast<int>(std::clamp<qlonglong>(width, 1, maxWidth)),
                 static_cast<int>(std::clamp<qlonglong>(height, 1, maxHeight)));
}

NoteWindowController::~NoteWindowController() {
    // The editor's view lives in the window; let the window go first.
    delete m_window.data();
}

QWidget *NoteWindowController::window() const { return m_window.data(); }

void NoteWindowController::showWindow() {
    if (!m_window) return;
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    m_editor->focusEditor();
}

void NoteWindowController::copyEntireNote() {
    if (!m_document) {
        m_editor->showCopyConfirmation(false);
        return;
    }
    auto *data = new QMimeData;
    data->setText(m_document->textStorage()->string());
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
    m_editor->showCopyConfirmation(true);
}

void NoteWindowController::removeLines(LineCleanupKind kind) {
    const bool empty = kind == LineCleanupKind::emptyLines;
    const QString removedMessage = empty ? tr("Empty lines were removed") : tr("Duplicate lines were removed");
    const QString nothingMessage = empty ? tr("No empty lines to remove") : tr("No duplicate lines to remove");
    if (!m_document) return;
    const QList<TextRange> selection = m_editor->currentSelectedRanges();
    const QPointF origin = m_editor->currentScrollOrigin();
    const QList<TextRange> removed =
        m_document->removeLines(kind, selection, [this] { m_editor->breakUndoCoalescing(); });
    if (!removed.isEmpty()) m_editor->restoreSelectionAfterRemoval(selection, removed, origin);
    const QString message = removed.isEmpty() ? nothingMessage : removedMessage;
    // The same green check either way, in the shade of the appearance the note is shown in.
    const QWidget *text = m_editor->textView();
    const Appearance appearance = text ? AppearancePalette::appearanceOf(text->palette()) : Appearance::light;
    m_editor->showConfirmation(message, QStringLiteral("checkmark.circle.fill"),
                               SemanticColors::forAppearance(appearance).systemGreen, message);
}

void NoteWindowController::buildMenus() {
    QMenuBar *bar = m_window->menuBar();
    NoteTextView *text = m_editor->textView();
    QMenu *edit = bar->addMenu(tr("Edit"));
    edit->addAction(tr("Undo"), QKeySequence::Undo, text, &TextView::undo);
    edit->addAction(tr("Redo"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), text, &TextView::redo);
    edit->addSeparator();
    edit->addAction(tr("Cut"), QKeySequence::Cut, text, &TextView::cut);
    edit->addAction(tr("Copy"), QKeySequence::Copy, text, &TextView::copy);
    edit->addAction(tr("Copy Note"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C), this, &NoteWindowController::copyEntireNote);
    edit->addAction(tr("Remove Empty Lines"), this, [this] { removeLines(LineCleanupKind::emptyLines); })
        ->setToolTip(tr("Remove Empty Lines. Undo restores all removed lines."));
    edit->addAction(tr("Remove Duplicate Lines"), this, [this] { removeLines(LineCleanupKind::duplicateLines); })
        ->setToolTip(tr("Remove Duplicate Lines. Undo restores all removed lines."));
    edit->addAction(tr("Paste"), QKeySequence::Paste, text, &TextView::paste);
    edit->addAction(tr("Select All"), QKeySequence::SelectAll, text, &TextView::selectAll);

    QMenu *find = bar->addMenu(tr("Find"));
    const auto findAction = [text](TextView::FindAction action) { return [text, action] { text->performFindPanelAction(action); }; };
    find->addAction(tr("Find\u2026"), QKeySequence(Qt::CTRL | Qt::Key_F), text, findAction(TextView::FindAction::ShowFindInterface));
    find->addAction(tr("Find Next"), QKeySequence(Qt::CTRL | Qt::Key_G), text, findAction(TextView::FindAction::NextMatch));
    find->addAction(tr("Find Previous"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G), text,
                    findAction(TextView::FindAction::PreviousMatch));
    find->addAction(tr("Use Selection for Find"), QKeySequence(Qt::CTRL | Qt::Key_E), text,
                    findAction(TextView::FindAction::SetFindString));

    bar->addMenu(m_services.documentStatistics.makeViewMenu(m_window));
}
