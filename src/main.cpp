// Entry point: document controller, application, delegate, launch, event loop.
#include "app/AppDelegate.h"
#include "app/AppServices.h"
#include "app/CommandLine.h"
#include "app/MenuBarNotes.h"
#include "app/NoteWindowController.h"
#include "app/QuilletDocumentController.h"
#include "document/NoteDocument.h"
#include "menubar/MenuBarController.h"
#include "platform/core/Appearance.h"
#include "platform/core/ApplicationLifecycle.h"
#include "platform/core/InstanceChannel.h"
#include "platform/core/Localization.h"
#include "platform/core/NativePath.h"
#include "platform/core/TerminationSignals.h"
#include "platform/core/UserDefaults.h"
#include "platform/core/ThemeWatcher.h"
#include "platform/documents/DesktopRecentFiles.h"
#include "platform/documents/DocumentRecovery.h"
#include "platform/documents/MessageBoxDocumentInteraction.h"
#include "settings/AppLinkFailurePresenter.h"
#include "settings/AppUpdateChecker.h"
#include "settings/AppVersion.h"
#include "settings/SettingsWindowPresenter.h"
#include "settings/WorkspaceURLOpener.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QMessageBox>
#include <QNetworkAccessManager>

#include <cstdio>
#include <optional>

namespace {

QList<QByteArray> argumentsOf(int argc, char **argv) {
    QList<QByteArray> arguments;
    for (int i = 1; i < argc; ++i) arguments.append(QByteArray(argv[i]));
    return arguments;
}

// Help, version and mistakes are answered on the terminal; nothing else is for a terminal.
int answer(const CommandLine &commandLine) {
    const QByteArray text = commandLine.output.toLocal8Bit();
    if (commandLine.action == CommandLine::Action::Fail) {
        std::fprintf(stderr, "quillet: %s", text.constData());
        return 2;
    }
    std::fputs(text.constData(), stdout);
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    // Before the application exists: help and version need no display and never reach the
    // running copy. Qt's own options (-platform, -display…) are still in argv here, so mistakes
    // wait for the second reading below.
    const CommandLine early = CommandLine::parse(argumentsOf(argc, argv));
    if (early.action == CommandLine::Action::ShowHelp || early.action == CommandLine::Action::ShowVersion)
        return answer(early);

    // Wayland hides other applications' copies from unfocused windows; Auto Paste needs X11.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY") &&
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillet"));
    QApplication::setApplicationVersion(QStringLiteral(QUILLET_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("com.quillet.Quillet"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    Localization::install();

    // Qt's options are gone from argv by now.
    const CommandLine commandLine = CommandLine::parse(argumentsOf(argc, argv));
    if (commandLine.action != CommandLine::Action::Run) return answer(commandLine);
    const QStringList urls = InstanceChannel::urlsFromNativeArguments(commandLine.files, NativePath::currentFolder());

    InstanceChannel channel;
    std::optional<Error> aloneProblem;
    switch (channel.start(InstanceRequest{urls, commandLine.newDocument})) {
    case InstanceChannel::Role::HandedOver: return 0;
    case InstanceChannel::Role::Unreachable: {
        std::fprintf(stderr, "quillet: %s\n", qPrintable(channel.problem()));
        QMessageBox box(QMessageBox::Warning, QGuiApplication::applicationDisplayName(), channel.problem(),
                        QMessageBox::Ok);
        box.exec();
        return 1;
    }
    case InstanceChannel::Role::Alone:
        std::fprintf(stderr, "quillet: %s\n", qPrintable(channel.problem()));
        aloneProblem =
            Error{QStringLiteral("Quillet.Instance"), 1, channel.problem(),
                  QCoreApplication::translate("main", "This copy of Quillet runs alone: files opened from other "
                                                      "launches open in other copies.")};
        break;
    case InstanceChannel::Role::Primary:
        if (!channel.problem().isEmpty()) std::fprintf(stderr, "quillet: %s\n", qPrintable(channel.problem()));
        break;
    }

    QApplication::setPalette(AppearancePalette::palette(ThemeWatcher::shared().systemAppearance()));
    // The stores and services every part of the program shares, handed to what needs them.
    AppServices services(UserDefaults::standard());
    MessageBoxDocumentInteraction interaction(services.defaults);
    QuilletDocumentController documentController(interaction);
    documentController.setRecentDocumentsDefaults(services.defaults);
    NoteDocument::setWindowControllerFactory([&services, &documentController](NoteDocument &document) {
        return std::make_unique<NoteWindowController>(document, services, documentController);
    });
    AppDelegate delegate(services, documentController);
    ApplicationLifecycle lifecycle(delegate);
    // Only the instance that stays preserves and restores unsaved work, and only one copy at a
    // time: a copy running alone beside another must not restore or rewrite the other's copies.
    const QString recoveryFolder = DocumentRecovery::defaultFolder();
    QDir().mkpath(QFileInfo(recoveryFolder).absolutePath());
    QLockFile recoveryLock(recoveryFolder + QStringLiteral(".lock"));
    recoveryLock.setStaleLockTime(0);
    if (recoveryLock.tryLock(0)) {
        documentController.setRecoveryFolder(recoveryFolder);
        lifecycle.setRestoreHandler([&documentController] { documentController.restoreDocuments(); });
    } else {
        std::fprintf(stderr, "quillet: another copy keeps the unsaved work; this one preserves nothing\n");
    }
    DesktopRecentFiles desktopRecentFiles;
    documentController.setDesktopRecentFiles(&desktopRecentFiles);

    // The settings window, made when first asked for; the update check never runs unless asked.
    QNetworkAccessManager network;
    AppUpdateChecker updateChecker(processUpdatePolicy(), AppUpdateChecker::manifestUrl(), network);
    WorkspaceURLOpener urlOpener;
    AppLinkFailurePresenter linkFailures;
    SettingsWindowPresenter settings(
        {services.appearance, services.editorFont, services.quickActions, services.application, services.autoPaste,
         services.documentStatistics},
        {updateChecker.updatePolicy(), updateChecker, AppVersion::current(), urlOpener, linkFailures});
    NoteWindowController::setSettingsPresenter([&settings] { settings.showSettings(); });
    delegate.setSettingsPresenter([&settings] { settings.showSettings(); });
    // The tray item and its document panel, for the whole process.
    MenuBarController menuBar(
        documentController,
        {[&settings] { settings.showSettings(); }, [&settings] { return settings.settingsWindow(); }},
        services.application, services.quickActions, services.autoPasteCoordinator, services.autoPaste,
        MenuBarNotes::access(documentController));
    QObject::connect(&channel, &InstanceChannel::requestReceived, &lifecycle,
                     [&lifecycle, &delegate](const InstanceRequest &request) {
                         // A request for a new note alone must not also bring the windows forward
                         // as an empty request does; the new note comes last, in front.
                         if (!request.newDocument || !request.urls.isEmpty()) lifecycle.handleRequest(request.urls);
                         if (request.newDocument) delegate.openUntitledNote();
                     });
    if (commandLine.newDocument) delegate.openUntitledNoteAtLaunch();
    if (aloneProblem) documentController.presentErrorLater(*aloneProblem);

    // Logging out, a terminal closing or the display going away end the program without a
    // chance to ask: unsaved work goes to the recovery copies (and notes with a file are saved).
    TerminationSignals sessionEnd;
    QObject::connect(&sessionEnd, &TerminationSignals::received, &lifecycle,
                     &ApplicationLifecycle::terminateWithoutAsking);
    lifecycle.guardAgainstAbruptExit();

    lifecycle.finishLaunching(urls);
    const int status = QApplication::exec();
    // The loop can also end without our quit (the session manager, another quit() call).
    lifecycle.terminateWithoutAsking();
    documentController.discardAllDocuments();
    return status;
}
