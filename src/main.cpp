// Entry point: document controller, application, delegate, launch, event loop.
#include "app/AppDelegate.h"
#include "app/NoteWindowController.h"
#include "app/QuilletDocumentController.h"
#include "document/NoteDocument.h"
#include "platform/core/Appearance.h"
#include "platform/core/Localization.h"
#include "platform/core/ThemeWatcher.h"
#include "platform/core/ApplicationLifecycle.h"
#include "platform/core/InstanceChannel.h"
#include "preferences/ApplicationPreferences.h"
#include "platform/documents/DocumentRecovery.h"

#include <QApplication>
#include <QDir>

int main(int argc, char **argv) {
    // Wayland hides other applications' copies from unfocused windows; Auto Paste needs X11.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY") &&
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");

    // Created first so that it is the shared controller.
    QuilletDocumentController documentController;

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillet"));
    QApplication::setApplicationVersion(QStringLiteral(QUILLET_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("com.quillet.Quillet"));
    QApplication::setStyle(QStringLiteral("Fusion"));

    const QStringList urls = InstanceChannel::urlsFromArguments(application.arguments().mid(1), QDir::currentPath());
    InstanceChannel channel;
    if (channel.handOver(InstanceRequest{urls})) return 0;
    const bool listening = channel.listen(); // without it this instance still works, alone

    Localization::install();
    QApplication::setPalette(AppearancePalette::palette(ThemeWatcher::shared().systemAppearance()));
    NoteDocument::setWindowControllerFactory(
        [](NoteDocument &document) { return std::make_unique<NoteWindowController>(document); });
    AppDelegate delegate(ApplicationPreferences::shared());
    ApplicationLifecycle lifecycle(delegate);
    // Only the instance that stays preserves and restores unsaved work.
    documentController.setRecoveryFolder(DocumentRecovery::defaultFolder());
    lifecycle.setRestoreHandler([&documentController] { documentController.restoreDocuments(); });
    if (listening)
        QObject::connect(&channel, &InstanceChannel::requestReceived, &lifecycle,
                         [&lifecycle](const InstanceRequest &request) { lifecycle.handleRequest(request.urls); });

    lifecycle.finishLaunching(urls);
    const int status = QApplication::exec();
    documentController.discardAllDocuments();
    return status;
}
