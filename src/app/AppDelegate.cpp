// AppDelegate: the launch sequence, opening handed-over files, re-open and termination.
#include "app/AppDelegate.h"

#include "platform/core/ApplicationLifecycle.h"
#include "platform/core/MainQueue.h"
#include "platform/core/SavedWindowFrames.h"
#include "platform/core/UserDefaults.h"
#include "platform/documents/DocumentController.h"
#include "platform/documents/ErrorPresenter.h"
#include "preferences/AppearancePreferences.h"
#include "preferences/ApplicationPreferences.h"
#include "preferences/AutoPastePreferences.h"
#include "preferences/DocumentStatisticsPreferences.h"
#include "preferences/EditorFontPreferences.h"
#include "preferences/QuickActionPreferences.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QPointer>
#include <QUrl>
#include <QWidget>

AppDelegate::AppDelegate(ApplicationPreferences &applicationPreferences)
    : m_appearancePreferences(AppearancePreferences::shared()),
      m_editorFontPreferences(EditorFontPreferences::shared()),
      m_quickActionPreferences(QuickActionPreferences::shared()),
      m_applicationPreferences(applicationPreferences),
      m_autoPastePreferences(AutoPastePreferences::shared()),
      m_documentStatisticsPreferences(DocumentStatisticsPreferences::shared()) {}

void AppDelegate::applicationWillFinishLaunching() {
    UserDefaults &standard = UserDefaults::standard();
    standard.removeObject(QStringLiteral("finderCreationFolderBookmarks"));
    SavedWindowFrames::remove(standard, QStringLiteral("Quillet.DocumentWindow"));
    applyDockIconStyle();
    QPointer<AppDelegate> self(this);
    m_applicationPreferencesObserver = NotificationCenter::defaultCenter().observe(
        ApplicationPreferences::didChangeNotification(), &m_applicationPreferences, NotificationDelivery::MainQueue,
        [self](const Notification &) {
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
    const DockIconStyle style = m_applicationPreferences.dockIconStyle();
    if (m_appliedDockIconStyle == style) return;
    m_appliedDockIconStyle = style;
    const QString resource = dockIconResource(style);
    // Without the artwork the platform's default icon stays.
    QApplication::setWindowIcon(QFile::exists(resource) ? QIcon(resource) : QIcon());
}

void AppDelegate::openUrls(const QStringList &urls) {
    DocumentController *controller = DocumentController::shared();
    if (!controller) return;
    for (const QString &text : urls) {
        const QUrl url(text);
        if (!url.isLocalFile()) continue;
        // Failures wait for the event loop and are gathered: opening thousands of files that
        // cannot be read gives one alert, not one alert inside another.
        controller->openDocument(url, true, [](Document *, bool, std::optional<Error> error) {
            if (error) ErrorPresenter::presentLater(*error);
        });
    }
}

bool AppDelegate::applicationShouldOpenUntitledFile() {
    DocumentController *controller = DocumentController::shared();
    return controller && (m_untitledNoteAtLaunch || controller->documents().isEmpty());
}

bool AppDelegate::applicationOpenUntitledFile() {
    m_untitledNoteAtLaunch = false;
    return openUntitledNote();
}

bool AppDelegate::openUntitledNote() {
    DocumentController *controller = DocumentController::shared();
    if (!controller) return false;
    Error error;
    Document *document = controller->openUntitledDocument(true, &error);
    if (!document) ErrorPresenter::present(error);
    return document != nullptr;
}

bool AppDelegate::applicationShouldHandleReopen(bool) {
    DocumentController *controller = DocumentController::shared();
    QList<QWidget *> windows;
    if (controller)
        for (Document *document : controller->documents()) windows += document->windows();
    if (windows.isEmpty()) {
        openUntitledNote();
        return true;
    }
    for (Document *document : controller->documents()) document->showWindows();
    for (QWidget *window : std::as_const(windows)) {
        if (window->isMinimized()) window->showNormal();
        window->show();
        window->raise();
        window->activateWindow();
    }
    return true;
}

TerminateReply AppDelegate::applicationShouldTerminate() {
    DocumentController *controller = DocumentController::shared();
    if (!controller || !controller->hasEditedDocuments()) return TerminateReply::Now;
    // Reviewed on the next turn, outside the menu or key event that asked to quit.
    MainQueue::async([] {
        DocumentController *shared = DocumentController::shared();
        const bool allReviewed = !shared || shared->reviewUnsavedDocuments();
        if (ApplicationLifecycle *lifecycle = ApplicationLifecycle::instance()) lifecycle->replyToShouldTerminate(allReviewed);
    });
    return TerminateReply::Later;
}

bool AppDelegate::applicationShouldTerminateAfterLastWindowClosed() {
    return m_applicationPreferences.defaults().boolForKey(QStringLiteral("quitWhenLastWindowCloses"));
}

void AppDelegate::applicationWillTerminate() {
    if (DocumentController *controller = DocumentController::shared()) controller->prepareForTermination();
    UserDefaults::standard().synchronize();
}
