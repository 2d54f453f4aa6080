// Grouping, replay, levels, registration and removal in UndoManager, plus a random soak.
#include "platform/core/UndoGroup.h"
#include "platform/core/UndoManager.h"
#include "platform/core/UndoRegistrationPause.h"
#include "support/TestSupport.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// A text whose every edit registers its own inverse, the way the note document does.
struct Text {
    UndoManager &um;
    QString value;

    void replace(qsizetype pos, qsizetype length, const QString &with, const QString &name = {}) {
        const QString old = value.mid(pos, length);
        value.replace(pos, length, with);
        um.registerUndo(this, [this, pos, n = with.size(), old, name] { replace(pos, n, old, name); });
        if (!name.isEmpty()) um.setActionName(name);
    }
    void append(const QString &s, const QString &name = {}) { replace(value.size(), 0, s, name); }
};

// One closed step from one append.
void step(UndoManager &um, Text &text, const QString &s, const QString &name = {}) {
    um.beginUndoGrouping();
    text.append(s, name);
    um.endUndoGrouping();
}

class UndoManagerTest : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_TRUE(um.checkInvariants()); }

    UndoManager um;
    Text text{um, {}};
};

TEST_F(UndoManagerTest, RegistrationsOfOneTurnFormOneStepClosedOnTheNextTurn) {
    text.append(u"a"_s);
    text.append(u"b"_s);
    EXPECT_EQ(um.groupingLevel(), 1);
    EXPECT_EQ(um.undoCount(), 0);
    EXPECT_TRUE(um.canUndo());

    testsupport::spinEventLoop();
    EXPECT_EQ(um.groupingLevel(), 0);
    EXPECT_EQ(um.undoCount(), 1);

    text.append(u"c"_s);
    ASSERT_TRUE(testsupport::runUntil([&] { return um.groupingLevel() == 0; }));
    EXPECT_EQ(um.undoCount(), 2);
    um.undo();
    EXPECT_EQ(text.value, u"ab"_s);
    um.undo();
    EXPECT_EQ(text.value, QString());
    EXPECT_FALSE(um.canUndo());
}

// What a document's change count follows: one report per step opened, undone or redone.
TEST_F(UndoManagerTest, StepsAreReportedOnceWhenOpenedUndoneAndRedone) {
    QSignalSpy opened(&um, &UndoManager::didOpenUndoStep);
    QSignalSpy undone(&um, &UndoManager::didUndo);
    QSignalSpy redone(&um, &UndoManager::didRedo);
    text.append(u"a"_s);
    text.append(u"b"_s); // same turn, same step
    EXPECT_EQ(opened.count(), 1);
    testsupport::spinEventLoop();
    step(um, text, u"c"_s);
    EXPECT_EQ(opened.count(), 2);
    um.undo();
    um.undo();
    EXPECT_EQ(undone.count(), 2);
    EXPECT_EQ(opened.count(), 2) << "registrations while undoing build the redo step, not a new one";
    um.redo();
    EXPECT_EQ(redone.count(), 1);
    EXPECT_EQ(text.value, u"ab"_s);
}

// A save point: the event's open step ends there, so what follows is undone on its own; a group
// its opener closes itself (grouping by event off) stays whole.
TEST_F(UndoManagerTest, BreakingCoalescingEndsTheEventStepButNotAnExplicitGroup) {
    QSignalSpy opened(&um, &UndoManager::didOpenUndoStep);
    const quint64 epoch = um.coalescingEpoch();
    text.append(u"a"_s);
    um.breakCoalescing();
    EXPECT_NE(um.coalescingEpoch(), epoch);
    EXPECT_EQ(um.groupingLevel(), 0);
    text.append(u"b"_s);
    EXPECT_EQ(opened.count(), 2);
    um.undo();
    EXPECT_EQ(text.value, u"a"_s);

    um.setGroupsByEvent(false);
    um.beginUndoGrouping();
    text.append(u"c"_s);
    um.breakCoalescing();
    EXPECT_EQ(um.groupingLevel(), 1);
    text.append(u"d"_s);
    um.endUndoGrouping();
    um.setGroupsByEvent(true);
    um.undo();
    EXPECT_EQ(text.value, u"a"_s);
}

TEST_F(UndoManagerTest, UndoFirstClosesTheOpenEventGroup) {
    text.append(u"a"_s);
    testsupport::spinEventLoop();
    text.append(u"b"_s);
    ASSERT_EQ(um.groupingLevel(), 1);

    um.undo();
    EXPECT_EQ(text.value, u"a"_s);
    EXPECT_EQ(um.groupingLevel(), 0);
    EXPECT_TRUE(um.canRedo());
    testsupport::spinEventLoop(); // the pending close finds nothing to close
    EXPECT_EQ(um.undoCount(), 1);
    EXPECT_EQ(um.redoCount(), 1);
}

TEST_F(UndoManagerTest, NestedGroupsMakeOneStepUndoneNewestFirst) {
    std::vector<int> log;
    auto record = [&](int n) { um.registerUndo(this, [&log, n] { log.push_back(n); }); };
    um.beginUndoGrouping();
    record(1);
    um.beginUndoGrouping();
    EXPECT_EQ(um.groupingLevel(), 2);
    record(2);
    um.endUndoGrouping();
    record(3);
    um.endUndoGrouping();
    um.beginUndoGrouping(); // an empty group leaves no step
    um.endUndoGrouping();

    EXPECT_EQ(um.undoCount(), 1);
    um.undo();
    EXPECT_EQ(log, (std::vector<int>{3, 2, 1}));
    EXPECT_FALSE(um.canUndo());
    EXPECT_FALSE(um.canRedo()); // the actions registered nothing to redo
}

TEST_F(UndoManagerTest, UndoAndRedoWalkTheHistoryBothWays) {
    text.value = u"x😀"_s;
    step(um, text, u"1"_s, u"One"_s);
    step(um, text, u"2"_s, u"Two"_s);
    step(um, text, u"3"_s, u"Three"_s);

    um.undo();
    um.undo();
    EXPECT_EQ(text.value, u"x😀1"_s);
    EXPECT_EQ(um.undoActionName(), u"One"_s);
    EXPECT_EQ(um.redoActionName(), u"Two"_s);

    um.redo(); // what the redo registers goes to the undo stack and keeps the rest of the redo stack
    EXPECT_EQ(text.value, u"x😀12"_s);
    EXPECT_EQ(um.redoCount(), 1);
    EXPECT_EQ(um.undoActionName(), u"Two"_s);
    um.redo();
    EXPECT_EQ(text.value, u"x😀123"_s);
    EXPECT_FALSE(um.canRedo());
    um.redo(); // nothing left: no effect
    EXPECT_EQ(text.value, u"x😀123"_s);

    while (um.canUndo()) um.undo();
    EXPECT_EQ(text.value, u"x😀"_s);
    um.undo();
    EXPECT_EQ(text.value, u"x😀"_s);
}

TEST_F(UndoManagerTest, AReplayAnnouncesOneChange) {
    um.beginUndoGrouping();
    for (const QString &s : {u"a"_s, u"b"_s, u"c"_s}) text.append(s);
    um.endUndoGrouping();
    QSignalSpy changed(&um, &UndoManager::changed);
    um.undo();
    EXPECT_EQ(changed.count(), 1);
    um.redo();
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(text.value, u"abc"_s);
}

TEST_F(UndoManagerTest, NewRegistrationClearsTheRedoStackAtOnce) {
    step(um, text, u"a"_s);
    step(um, text, u"b"_s);
    um.undo();
    ASSERT_TRUE(um.canRedo());

    text.append(u"c"_s); // opens an event group
    EXPECT_FALSE(um.canRedo());
    EXPECT_EQ(um.redoCount(), 0);
    um.redo();
    EXPECT_EQ(text.value, u"ac"_s);
    testsupport::spinEventLoop();
    um.undo();
    EXPECT_EQ(text.value, u"a"_s);
}

TEST_F(UndoManagerTest, LevelsDropTheOldestSteps) {
    um.setLevelsOfUndo(2);
    for (const QString &s : {u"1"_s, u"2"_s, u"3"_s, u"4"_s}) step(um, text, s);
    EXPECT_EQ(um.undoCount(), 2);
    while (um.canUndo()) um.undo();
    EXPECT_EQ(text.value, u"12"_s);

    // Lowering the level trims both stacks at once, oldest first.
    um.setLevelsOfUndo(0);
    while (um.canRedo()) um.redo();
    step(um, text, u"5"_s);
    um.undo();
    um.undo(); // undo: [1 2 3], redo: [5 4]
    ASSERT_EQ(text.value, u"123"_s);
    um.setLevelsOfUndo(1);
    EXPECT_EQ(um.undoCount(), 1);
    EXPECT_EQ(um.redoCount(), 1);
    um.redo();
    EXPECT_EQ(text.value, u"1234"_s);
    EXPECT_FALSE(um.canRedo());
    um.undo();
    EXPECT_FALSE(um.canUndo());
    EXPECT_EQ(text.value, u"123"_s);

    um.setLevelsOfUndo(-3);
    EXPECT_EQ(um.levelsOfUndo(), 0);
}

TEST_F(UndoManagerTest, RegistrationCanBeDisabledInNestedPairs) {
    um.disableUndoRegistration();
    um.disableUndoRegistration();
    text.append(u"a"_s);
    EXPECT_EQ(um.groupingLevel(), 0); // an ignored registration opens no group
    um.enableUndoRegistration();
    EXPECT_FALSE(um.isUndoRegistrationEnabled());
    text.append(u"b"_s);
    um.enableUndoRegistration();
    EXPECT_TRUE(um.isUndoRegistrationEnabled());
    EXPECT_FALSE(um.canUndo());

    um.enableUndoRegistration(); // unbalanced: ignored, the counter does not go below zero
    um.disableUndoRegistration();
    EXPECT_FALSE(um.isUndoRegistrationEnabled());
    um.enableUndoRegistration();
    step(um, text, u"c"_s);
    um.undo();
    EXPECT_EQ(text.value, u"ab"_s);
}

TEST_F(UndoManagerTest, GuardsCloseTheirGroupAndResumeRegistrationWhenTheScopeEnds) {
    um.setGroupsByEvent(false);
    {
        const UndoGroup group(&um);
        text.append(u"a"_s);
        {
            const UndoGroup nested(&um);
            text.append(u"b"_s);
        }
        EXPECT_EQ(um.groupingLevel(), 1);
    }
    EXPECT_EQ(um.groupingLevel(), 0);
    EXPECT_EQ(um.undoCount(), 1);
    {
        const UndoRegistrationPause pause(&um);
        const UndoRegistrationPause nested(&um);
        text.append(u"c"_s);
        EXPECT_FALSE(um.isUndoRegistrationEnabled());
    }
    EXPECT_TRUE(um.isUndoRegistrationEnabled());
    EXPECT_EQ(um.undoCount(), 1);
    um.undo(); // the step holds "a" and "b" only
    EXPECT_EQ(text.value, u"c"_s);
}

TEST_F(UndoManagerTest, WillCloseIsAnnouncedWhileTheGroupStillCounts) {
    std::vector<int> levels;
    std::vector<bool> undoing;
    QObject::connect(&um, &UndoManager::willCloseUndoGroup, [&] {
        levels.push_back(um.groupingLevel());
        undoing.push_back(um.isUndoing());
    });
    QSignalSpy spy(&um, &UndoManager::willCloseUndoGroup);

    um.beginUndoGrouping();
    um.beginUndoGrouping();
    text.append(u"a"_s);
    um.endUndoGrouping();
    um.endUndoGrouping();
    EXPECT_EQ(levels, (std::vector<int>{2, 1}));

    text.append(u"b"_s);
    testsupport::spinEventLoop();
    EXPECT_EQ(levels.back(), 1); // the event group's close

    levels.clear();
    undoing.clear();
    um.undo(); // the replay's own group closes too
    EXPECT_EQ(levels, std::vector<int>{1});
    EXPECT_EQ(undoing, std::vector<bool>{true});
    EXPECT_EQ(spy.count(), 4);

    um.endUndoGrouping(); // nothing open: nothing announced
    EXPECT_EQ(spy.count(), 4);
}

TEST_F(UndoManagerTest, RemovingATargetsActionsKeepsEveryOtherAction) {
    Text other{um, {}};
    step(um, text, u"a"_s);
    um.beginUndoGrouping();
    text.append(u"b"_s);
    other.append(u"B"_s);
    um.endUndoGrouping();
    step(um, other, u"C"_s);
    step(um, text, u"d"_s);
    um.undo();           // leaves a redo step of text only
    text.append(u"e"_s); // opens the event group and clears the redo stack
    other.append(u"G"_s);

    um.removeAllActions(&text);
    EXPECT_EQ(um.undoCount(), 2); // [B] and [C]; the open group keeps G
    EXPECT_EQ(um.groupingLevel(), 1);
    int steps = 0;
    for (; um.canUndo(); ++steps) um.undo();
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(other.value, QString());
    EXPECT_EQ(text.value, u"abe"_s);
}

TEST_F(UndoManagerTest, ActionsRemovedDuringAReplayAreNotRun) {
    Text other{um, {}};
    um.beginUndoGrouping();
    other.append(u"x"_s);
    um.registerUndo(this, [this, &other] { um.removeAllActions(&other); });
    text.append(u"y"_s);
    um.endUndoGrouping();

    um.undo();
    EXPECT_EQ(text.value, QString());
    EXPECT_EQ(other.value, u"x"_s);
    EXPECT_TRUE(um.canRedo()); // text's redo survived
    um.redo();
    EXPECT_EQ(text.value, u"y"_s);

    step(um, text, u"z"_s);
    um.beginUndoGrouping();
    um.registerUndo(this, [this] { um.removeAllActions(); });
    text.append(u"w"_s);
    um.endUndoGrouping();
    um.undo();
    EXPECT_EQ(text.value, u"yz"_s);
    EXPECT_FALSE(um.canUndo());
    EXPECT_FALSE(um.canRedo());
}

TEST_F(UndoManagerTest, ActionNamesAndMenuTitles) {
    EXPECT_EQ(um.undoMenuItemTitle(), u"Undo"_s);
    EXPECT_EQ(um.redoMenuItemTitle(), u"Redo"_s);

    um.setActionName(u"Ignored"_s); // no open group
    step(um, text, u"a"_s);
    EXPECT_EQ(um.undoMenuItemTitle(), u"Undo"_s);

    um.beginUndoGrouping();
    um.beginUndoGrouping();
    text.append(u"b"_s, u"Auto Paste"_s); // named inside a nested group: names the step
    um.endUndoGrouping();
    EXPECT_EQ(um.undoActionName(), u"Auto Paste"_s);
    um.endUndoGrouping();
    EXPECT_EQ(um.undoMenuItemTitle(), u"Undo Auto Paste"_s);

    text.append(u"c"_s, u"Typing"_s); // the open event group's name is what undo would undo
    EXPECT_EQ(um.undoMenuItemTitle(), u"Undo Typing"_s);
    um.undo();
    EXPECT_EQ(um.redoMenuItemTitle(), u"Redo Typing"_s);
    EXPECT_EQ(um.undoMenuItemTitle(), u"Undo Auto Paste"_s);
}

TEST_F(UndoManagerTest, SetActionNameDuringUndoNamesTheRedoStep) {
    um.beginUndoGrouping();
    um.registerUndo(this, [this] {
        um.registerUndo(this, [] {});
        um.setActionName(u"Renamed"_s);
    });
    um.setActionName(u"Original"_s);
    um.endUndoGrouping();
    um.undo();
    EXPECT_EQ(um.redoActionName(), u"Renamed"_s);
}

TEST_F(UndoManagerTest, UndoInsideAnExplicitGroupDoesNothing) {
    step(um, text, u"a"_s);
    um.setGroupsByEvent(false);
    um.beginUndoGrouping();
    text.append(u"b"_s);
    EXPECT_FALSE(um.canUndo());
    um.undo();
    EXPECT_EQ(text.value, u"ab"_s);
    um.endUndoGrouping();

    um.setGroupsByEvent(true);
    um.beginUndoGrouping();
    um.beginUndoGrouping();
    um.undo(); // level 2: refused
    EXPECT_EQ(text.value, u"ab"_s);
    um.endUndoGrouping();
    um.undo(); // level 1 while grouping by event: closes the empty group, then undoes
    EXPECT_EQ(text.value, u"a"_s);
}

TEST_F(UndoManagerTest, RegistrationOutsideAGroupWithoutEventGroupingStaysUndoable) {
    um.setGroupsByEvent(false);
    text.append(u"a"_s);
    EXPECT_EQ(um.groupingLevel(), 1);
    EXPECT_TRUE(um.canUndo());
    testsupport::spinEventLoop();
    EXPECT_EQ(um.groupingLevel(), 0);
    text.append(u"b"_s);
    um.undo(); // undo closes that group like an event group
    EXPECT_EQ(text.value, u"a"_s);
    um.undo();
    EXPECT_EQ(text.value, QString());
}

// The note document's pattern: a programmatic edit inside a typing event becomes its own step,
// and typing after it in the same event starts another.
TEST_F(UndoManagerTest, SplittingTheEventGroupGivesSeparateSteps) {
    bool eventGroupContainsCommand = false;
    QObject::connect(&um, &UndoManager::willCloseUndoGroup, [&] {
        if (um.groupingLevel() == 1) eventGroupContainsCommand = false;
    });
    auto split = [&] {
        um.endUndoGrouping();
        um.beginUndoGrouping();
    };
    text.append(u"a"_s, u"Typing"_s);
    split();
    text.append(u",paste"_s, u"Auto Paste"_s);
    eventGroupContainsCommand = true;
    if (eventGroupContainsCommand) split();
    text.append(u"b"_s, u"Typing"_s);
    EXPECT_FALSE(eventGroupContainsCommand);

    ASSERT_TRUE(testsupport::runUntil([&] { return um.groupingLevel() == 0; }));
    EXPECT_EQ(um.undoCount(), 3);
    um.undo();
    EXPECT_EQ(text.value, u"a,paste"_s);
    EXPECT_EQ(um.undoActionName(), u"Auto Paste"_s);
    um.undo();
    EXPECT_EQ(text.value, u"a"_s);

    // At level 0 the programmatic edit uses its own explicit group with event grouping off.
    um.setGroupsByEvent(false);
    step(um, text, u"!"_s, u"Remove Empty Lines"_s);
    um.setGroupsByEvent(true);
    testsupport::spinEventLoop();
    EXPECT_EQ(um.undoActionName(), u"Remove Empty Lines"_s);
    EXPECT_EQ(um.undoCount(), 2);
}

TEST_F(UndoManagerTest, ActionsMayReenterTheManager) {
    for (const QString &s : {u"1"_s, u"2"_s, u"3"_s}) step(um, text, s);
    um.beginUndoGrouping();
    text.append(u"4"_s);
    um.registerUndo(this, [this] {
        um.setLevelsOfUndo(1);  // trims the stacks mid-replay
        um.undo();              // ignored while replaying
        um.beginUndoGrouping(); // left unbalanced: the replay closes it
        um.endUndoGrouping();
        um.endUndoGrouping(); // closes the replay's group early
        um.endUndoGrouping(); // nothing open: ignored
    });
    um.endUndoGrouping();

    um.undo();
    EXPECT_EQ(text.value, u"123"_s);
    EXPECT_EQ(um.groupingLevel(), 0);
    EXPECT_FALSE(um.isUndoing());
    EXPECT_EQ(um.undoCount(), 1);
    EXPECT_EQ(um.redoCount(), 1);
    um.redo();
    EXPECT_EQ(text.value, u"1234"_s);
}

TEST_F(UndoManagerTest, CapturesDestroyedByTrimmingMayCallBack) {
    int callbacks = 0;
    auto probe = [&] {
        return std::shared_ptr<int>(new int(0), [this, &callbacks](int *p) {
            delete p;
            ++callbacks;
            um.removeAllActions(&text); // reenters while the manager is dropping steps
            EXPECT_TRUE(um.checkInvariants());
        });
    };
    um.setLevelsOfUndo(2);
    for (int i = 0; i < 3; ++i) {
        um.beginUndoGrouping();
        um.registerUndo(this, [p = probe()] {});
        text.append(u"x"_s);
        um.endUndoGrouping();
    }
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(um.undoCount(), 2);
    um.removeAllActions();
    EXPECT_EQ(callbacks, 3);
}

TEST(UndoManagerLifetime, GuardsLeaveAManagerDestroyedInTheirScopeAlone) {
    const UndoGroup none(nullptr);
    const UndoRegistrationPause noPause(nullptr);
    auto um = std::make_unique<UndoManager>();
    const UndoGroup group(um.get());
    const UndoRegistrationPause pause(um.get());
    um.reset(); // the guards' destructors must not reach the dead manager
}

TEST(UndoManagerLifetime, DestroyedBeforeItsEventGroupCloses) {
    auto um = std::make_unique<UndoManager>();
    int destroyed = 0;
    um->registerUndo(nullptr, [p = std::shared_ptr<int>(new int, [&](int *q) {
                                   delete q;
                                   ++destroyed;
                               })] {});
    um.reset();
    EXPECT_EQ(destroyed, 1);
    testsupport::spinEventLoop(); // the queued close must not touch the dead manager
}

// Random edits, groups, undos and redos; undoing everything must give back the original text and
// redoing everything the last one.
TEST(UndoManagerSoak, UndoAllRestoresOriginalAndRedoAllRestoresFinal) {
    const QString alphabet = u"ab \n\r😀é"_s;
    for (unsigned seed : {1u, 7u, 42u, 2024u}) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        auto pick = [&](int n) { return int(rng() % unsigned(n)); };
        UndoManager um;
        const QString original = u"Start 😀 text\r\nline"_s;
        Text text{um, original};
        auto edit = [&] {
            const qsizetype pos = pick(int(text.value.size()) + 1);
            const qsizetype length = pick(int(std::min<qsizetype>(4, text.value.size() - pos)) + 1);
            QString with;
            for (int n = pick(4); n > 0; --n) with += alphabet.mid(pick(int(alphabet.size())), 1);
            text.replace(pos, length, with, pick(3) == 0 ? u"Edit"_s : QString());
        };

        for (int i = 0; i < 1500; ++i) {
            switch (pick(10)) {
            case 0:
            case 1:
            case 2: // an explicit step of a few edits, sometimes nested
                um.beginUndoGrouping();
                for (int n = pick(3) + 1; n > 0; --n) {
                    if (pick(3) == 0) {
                        um.beginUndoGrouping();
                        edit();
                        um.endUndoGrouping();
                    } else {
                        edit();
                    }
                }
                um.endUndoGrouping();
                break;
            case 3:
            case 4: edit(); break; // into the event group
            case 5:
            case 6: um.undo(); break;
            case 7: um.redo(); break;
            case 8: testsupport::spinEventLoop(1); break;
            case 9: // a redo chain walked forwards and backwards
                for (int n = pick(3); n > 0; --n) um.redo();
                for (int n = pick(3); n > 0; --n) um.undo();
                break;
            }
            ASSERT_TRUE(um.checkInvariants()) << "step " << i;
        }
        ASSERT_TRUE(testsupport::runUntil([&] { return um.groupingLevel() == 0; }));

        const QString final = text.value;
        int steps = 0;
        while (um.canUndo() && steps++ < 10000) um.undo();
        EXPECT_EQ(text.value, original);
        EXPECT_GT(steps, 50); // the history was not trivially short
        while (um.canRedo() && steps-- > 0) um.redo();
        EXPECT_EQ(text.value, final);
        EXPECT_TRUE(um.checkInvariants());
    }
}

} // namespace
