// Closing a note window stops its statistics and marks it closed; showing it again counts again.
#include "NoteWindowHarness.h"
#include "document/NoteDocument.h"
#include "editor/NoteEditorViewController.h"
#include "platform/windows/Window.h"

#include <QPointer>
#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(NoteWindowLifecycle, ClosingStopsTheStatisticsAndShowingAgainRestartsThem) {
    NoteWindowHarness harness;
    QPointer<NoteDocument> document = new NoteDocument;
    document->makeWindowControllers();
    document->showWindows();
    ASSERT_EQ(harness.windows.size(), 1u);
    NoteWindowController *window = harness.windows.front();
    EXPECT_FALSE(window->hasClosedWindow());
    EXPECT_FALSE(window->editor()->isStatisticsWindowClosed());

    // An empty note never saved closes without a question.
    ASSERT_TRUE(window->noteWindow()->performClose());
    EXPECT_TRUE(window->hasClosedWindow());
    EXPECT_TRUE(window->editor()->isStatisticsWindowClosed());

    window->showWindow();
    EXPECT_FALSE(window->editor()->isStatisticsWindowClosed());
    delete document.data();
}

} // namespace
