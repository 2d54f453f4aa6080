// Closing a note window stops its statistics and marks it closed; showing it again counts again.
#include "app/NoteWindowController.h"
#include "app/QuilletDocumentController.h"
#include "document/NoteDocument.h"
#include "editor/NoteEditorViewController.h"
#include "platform/core/UserDefaults.h"
#include "platform/documents/MessageBoxDocumentInteraction.h"
#include "platform/windows/Window.h"
#include "support/TestSupport.h"

#include <QPointer>
#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(NoteWindowLifecycle, ClosingStopsTheStatisticsAndShowingAgainRestartsThem) {
    static const QString config = testsupport::makeTempDir();
    qputenv("XDG_CONFIG_HOME", config.toUtf8());
    UserDefaults defaults;
    AppServices services(defaults);
    MessageBoxDocumentInteraction interaction(defaults);
    QuilletDocumentController controller(interaction);
    NoteWindowController *window = nullptr;
    NoteDocument::setWindowControllerFactory([&](NoteDocument &note) {
        auto made = std::make_unique<NoteWindowController>(note, services, controller);
        window = made.get();
        return made;
    });
    QPointer<NoteDocument> document = new NoteDocument;
    document->makeWindowControllers();
    document->showWindows();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->hasClosedWindow());
    EXPECT_FALSE(window->editor()->isStatisticsWindowClosed());

    // An empty note never saved closes without a question.
    ASSERT_TRUE(window->noteWindow()->performClose());
    EXPECT_TRUE(window->hasClosedWindow());
    EXPECT_TRUE(window->editor()->isStatisticsWindowClosed());

    window->showWindow();
    EXPECT_FALSE(window->editor()->isStatisticsWindowClosed());
    delete document.data();
    NoteDocument::setWindowControllerFactory({});
}

} // namespace
