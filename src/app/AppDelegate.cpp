// AppDelegate: the launch sequence, opening handed-over files, re-open and termination.
#include "app/AppDelegate.h"

#include "app/AboutDialog.h"
#include "app/MainMenuBuilder.h"
#include "platform/documents/TabFileOpening.h"
#include "platform/windows/ResponderChain.h"
#include "platform/windows/Window.h"
#include "platform/windows/WindowFrame.h"
#include "platform/windows/WindowOrder.h"

#include "platform/core/ApplicationLifecycle.h"
#include "platform/core/MainQueue.h"
#include "platform/core/SavedWindowFrames.h"
#include "platform/core/UserDefaults.h"
#include "platform/documents/DocumentController.h"
#include "platform/documents/DocumentInteraction.h"
#include "preferences/ApplicationPreferences.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QPointer>
#include <QUrl>
#include <QWidget>

// Carries the process from launch to quit and answers the application-wide menu commands for the
// responder chain. Launching sets the icon, builds the menu bar and starts following the
// application preferences; opening, re-opening and quitting then go through the one
// DocumentController, whose documents decide what each step does. Quitting may take two steps:
// applicationShouldTerminate can answer Later and send the real reply from a queued block. The
// settings function must be set before launching, because the menu builder is handed a copy of it.
AppDelegate::AppDelegate(AppServices &services, DocumentController &documentController)
    : m_services(services), m_documentController(documentController) {
    ResponderChain::setApplicationResponder(this);
}

AppDelegate::~AppDelegate() {
    // Cleared only while it is still this object: a delegate made later may have registered
    // itself, and an unconditional reset would unhook that one.
    if (ResponderChain::applicationResponder() == this) ResponderChain::setApplicationResponder(nullptr);
    // The dialog has no parent, and its link button refers to m_urlOpener and m_linkFailures, so
    // it has to go before those members do. If the user has already closed it the QPointer is null
    // and the delete does nothing.
    delete m_aboutDialog.data();
}

void AppDelegate::applicationWillFinishLaunching() {
    UserDefaults &standard = m_services.defaults;
    standard.removeObject(QStringLiteral("finderCreationFolderBookmarks"));
    SavedWindowFrames::remove(standard, QStringLiteral("Quillet.DocumentWindow"));
    applyDockIconStyle();
    // The menus need a controller that can also open files in tabs. With any other controller none
    // are built and menuBuilder() stays null; a second call keeps the first builder.
    if (auto *opener = dynamic_cast<TabFileOpening *>(&m_documentController); opener && !m_menuBuilder) {
        m_menuBuilder = std::make_unique<MainMenuBuilder>(MainMenuBuilder::Dependencies{
            m_services.documentStatistics, m_documentController, *opener,
            [] { return WindowOrder::shared().keyWindow(); }, m_showSettings, m_services.quickActions, m_urlOpener,
            m_linkFailures});
        m_menuBuilder->buildMainMenu();
    }
    QPointer<AppDelegate> self(this);
    m_applicationPreferencesObserver = NotificationCenter::defaultCenter().observe(
        ApplicationPreferences::didChangeNotification(), &m_services.application, NotificationDelivery::MainQueue,
        [self](const Notification &) {
            // Queued once more, so the pointer is tested when the icon is about to change; the
            // delegate may have been destroyed since the notification came.
            MainQueue::async([self] {
                if (self) self->applyDockIconStyle();
            });
        });
}

QString AppDelegate::dockIconResource(DockIconStyle style) {
    return style == DockIconStyle::black ? QStringLiteral(":/icons/DockIconBlack.svg")
                                         : QStringLiteral(":/icons/DockIconWhite.svg");
}

void AppDelegate::applyDockIconStyle() {
    const DockIconStyle style = m_services.application.dockIconStyle();
    // The optional starts empty and equals no style, so the first call always goes on. Later a
    // notification that leaves the style as it was stops here.
    if (m_appliedDockIconStyle == style) return;
    // Recorded before the artwork is looked for, so a missing file is not tried again until the
    // style changes.
    m_appliedDockIconStyle = style;
    const QString resource = dockIconResource(style);
    // Without the artwork the platform's default icon stays.
    QApplication::setWindowIcon(QFile::exists(resource) ? QIcon(resource) : QIcon());
}

void AppDelegate::openUrls(const QStringList &urls) {
    for (const QString &text : urls) {
        const QUrl url(text);
        if (!url.isLocalFile()) continue;
        // Failures wait for the event loop and are gathered: opening thousands of files that
        // cannot be read gives one alert, not one alert inside another.
        QPointer<DocumentController> controller(&m_documentController);
        m_documentController.openDocument(url, true, [controller](Document *, bool, std::optional<Error> error) {
            if (error && controller) controller->presentErrorLater(*error);
        });
    }
}

bool AppDelegate::applicationShouldOpenUntitledFile() {
    // Documents that are already open suppress the blank note, unless openUntitledNoteAtLaunch
    // asked for one anyway.
    return m_untitledNoteAtLaunch || m_documentController.documents().isEmpty();
}

bool AppDelegate::applicationOpenUntitledFile() {
    // The request counts once; from here on only the list of open documents decides.
    m_untitledNoteAtLaunch = false;
    return openUntitledNote();
}

bool AppDelegate::openUntitledNote() {
    Error error;
    Document *document = m_documentController.openUntitledDocument(true, &error);
    if (!document) m_documentController.interaction().presentError(error, nullptr);
    return document != nullptr;
}

// The argument is ignored: what counts is whether the documents have windows at all, since hidden
// and minimised ones can be brought back.
bool AppDelegate::applicationShouldHandleReopen(bool) {
    QList<QWidget *> windows;
    for (Document *document : m_documentController.documents()) windows += document->windows();
    if (windows.isEmpty()) {
        // The answer is true even if no note could be made, because openUntitledNote has already
        // presented the error.
        openUntitledNote();
        return true;
    }
    for (Document *document : m_documentController.documents()) document->showWindows();
    for (QWidget *window : std::as_const(windows)) {
        // Showing a minimised window leaves it minimised, so that state has to be cleared first.
        if (window->isMinimized()) window->showNormal();
        window->show();
        window->raise();
        window->activateWindow();
    }
    return true;
}

TerminateReply AppDelegate::applicationShouldTerminate() {
    if (!m_documentController.hasEditedDocuments()) return TerminateReply::Now;
    // Reviewed on the next turn, outside the menu or key event that asked to quit.
    QPointer<DocumentController> controller(&m_documentController);
    MainQueue::async([controller] {
        // A controller that is already gone has nothing left to review and counts as a yes. Later
        // promises a reply, so one is sent whichever way the review ends.
        const bool allReviewed = !controller || controller->reviewUnsavedDocuments();
        if (ApplicationLifecycle *lifecycle = ApplicationLifecycle::instance())
            lifecycle->replyToShouldTerminate(allReviewed);
    });
    return TerminateReply::Later;
}

bool AppDelegate::applicationShouldTerminateAfterLastWindowClosed() {
    return m_services.application.defaults().boolForKey(QStringLiteral("quitWhenLastWindowCloses"));
}

void AppDelegate::applicationWillTerminate() {
    // Nothing copied while the program quits lands in a note.
    m_services.autoPasteCoordinator.deactivate();
    m_documentController.prepareForTermination();
    // Comes last, so that anything the two calls above store in the defaults is written out too.
    m_services.defaults.synchronize();
}

// --- Application-wide menu commands

bool AppDelegate::respondsToCommand(const QString &command) const {
    // Keep this list in step with performCommand: a name listed here without a branch there would
    // be claimed and then do nothing.
    static const QStringList commands = {QStringLiteral("orderFrontStandardAboutPanel:"), QStringLiteral("hide:"),
                                         QStringLiteral("unhideAllApplications:"), QStringLiteral("terminate:"),
                                         QStringLiteral("arrangeInFront:")};
    return commands.contains(command);
}

void AppDelegate::performCommand(const QString &command, QAction *) {
    if (command == QLatin1String("orderFrontStandardAboutPanel:")) showAboutDialog();
    if (command == QLatin1String("hide:")) hideApplication();
    if (command == QLatin1String("unhideAllApplications:")) unhideAllWindows();
    if (command == QLatin1String("arrangeInFront:")) arrangeInFront();
    if (command == QLatin1String("terminate:"))
        if (ApplicationLifecycle *lifecycle = ApplicationLifecycle::instance()) lifecycle->terminate();
}

AboutDialog *AppDelegate::aboutDialog() const { return m_aboutDialog.data(); }

void AppDelegate::showAboutDialog() {
    // One at a time, brought forward when asked again.
    if (!m_aboutDialog) {
        m_aboutDialog = new AboutDialog(m_urlOpener, m_linkFailures);
        // Closing deletes the dialog, which empties the QPointer, so the next request makes a new
        // one.
        m_aboutDialog->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_aboutDialog->show();
    m_aboutDialog->raise();
    m_aboutDialog->activateWindow();
}

namespace {
// The program's own windows: frames, settings, dialogs; not menus, tooltips or the tray panel.
bool isApplicationWindow(const QWidget *widget) {
    const Qt::WindowType type = widget->windowType();
    // Compared for equality, not by bits: Qt::Popup, Qt::Tool and Qt::ToolTip all contain the
    // Qt::Window bit and would pass a mask test.
    return type == Qt::Window || type == Qt::Dialog;
}
} // namespace

void AppDelegate::hideApplication() {
    // This desktop has no hidden applications; minimised windows are the nearest thing.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (isApplicationWindow(widget) && widget->isVisible() && !widget->isMinimized()) widget->showMinimized();
}

void AppDelegate::unhideAllWindows() {
    // Qt still counts a minimised window as visible, so isVisible() leaves out only windows that
    // were closed or hidden, and those are not brought back.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (isApplicationWindow(widget) && widget->isVisible() && widget->isMinimized()) widget->showNormal();
}

void AppDelegate::arrangeInFront() {
    // Back to front, so the frames keep their order and the front one (the key one) ends on top.
    const QList<WindowFrame *> frames = WindowOrder::shared().frames();
    // With frames A, B, C from front to back, C is raised first, then B, then A, which leaves A on
    // top again.
    for (auto it = frames.rbegin(); it != frames.rend(); ++it)
        if ((*it)->isVisible() && !(*it)->isMinimized()) (*it)->orderFront();
}
