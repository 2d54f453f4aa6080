// Pinning belongs to a whole tab group: one toggle pins or unpins every tab, each telling about its note.
#include "NoteWindowHarness.h"
#include "document/NoteDocument.h"
#include "platform/core/NotificationCenter.h"
#include "platform/windows/TabGroup.h"
#include "platform/windows/Window.h"
#include "platform/windows/WindowFrame.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

TEST(NoteWindowPinning, ToggleReachesEveryTabOfTheGroupAndEachNoteIsAnnounced) {
    NoteWindowHarness harness;
    const std::vector<NoteWindowController *> &windows = harness.windows;
    std::vector<std::unique_ptr<NoteDocument>> documents;
    for (int i = 0; i < 3; ++i) {
        documents.push_back(std::make_unique<NoteDocument>());
        documents.back()->makeWindowControllers();
    }
    // The first two share a group; the third stands alone.
    windows[0]->noteWindow()->tabGroup()->addWindow(windows[1]->noteWindow(), windows[0]->noteWindow());
    QList<const void *> announced;
    const ObserverToken token = NotificationCenter::defaultCenter().observe(
        NoteDocument::presentationDidChangeNotification(), nullptr, NotificationDelivery::Immediate,
        [&](const Notification &notification) { announced.append(notification.sender); });

    windows[1]->togglePinned();
    EXPECT_TRUE(windows[0]->isPinned());
    EXPECT_TRUE(windows[1]->isPinned());
    EXPECT_FALSE(windows[2]->isPinned());
    EXPECT_EQ(announced, (QList<const void *>{documents[0].get(), documents[1].get()}));

    // The toggle follows the tab it is chosen in, and changes only the tabs that differ.
    announced.clear();
    windows[0]->setPinned(false);
    windows[1]->togglePinned();
    EXPECT_FALSE(windows[0]->isPinned());
    EXPECT_FALSE(windows[1]->isPinned());
    EXPECT_EQ(announced, (QList<const void *>{documents[0].get(), documents[1].get()}));

    windows[0]->togglePinned();
    EXPECT_TRUE(windows[0]->isPinned());
    EXPECT_TRUE(windows[1]->isPinned());
    EXPECT_FALSE(windows[2]->isPinned());
    documents.clear();
}

} // namespace
