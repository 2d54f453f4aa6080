// Undo steps of a note: Auto Paste and replacements apart from typing, grouping rules, undo depth.
#include "document/NoteDocument.h"
#include "document/NoteTextStorage.h"
#include "platform/core/UndoManager.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// What the editor does for a keystroke: announce the edit, change the text, register its undo.
void typeAtEnd(NoteDocument &document, const QString &text) {
    NoteTextStorage *storage = document.textStorage();
    // The announcement comes before the change because it judges the edit from the current length.
    // When a paste has left its step in the event's open group, it also closes that group so the
    // typing gets its own.
    document.prepareForTextChange(0, text.size());
    // Taken before the insertion, while length() is still the insertion point; afterwards it would
    // already include the new text.
    const TextRange inserted{storage->length(), text.size()};
    storage->replaceCharacters(TextRange{inserted.location, 0}, text);
    document.updateChangeCount(Document::ChangeKind::Done);
    // The undo action deletes exactly the inserted range, so it is right only once later edits
    // have been undone. It captures a raw storage pointer and may run only while that storage is
    // alive.
    document.undoManager()->registerUndo(storage,
                                         [storage, inserted] { storage->replaceCharacters(inserted, QString()); });
    document.undoManager()->setActionName(u"Typing"_s);
}

QString textOf(const NoteDocument &document) { return document.textStorage()->string(); }

class NoteDocumentUndoTest : public ::testing::Test {
protected:
    NoteDocument document;
    UndoManager &undo = *document.undoManager();
};

TEST_F(NoteDocumentUndoTest, AutoPasteJoinsPiecesWithTheSeparator) {
    const struct {
        const char *name;
        QString before, text, separator;
        QString after;
        std::optional<TextRange> range;
    } cases[] = {
        {"empty note takes no separator", u""_s, u"first"_s, u", "_s, u"first"_s, TextRange{0, 5}},
        {"separator before later pieces", u"first"_s, u"\U0001F600"_s, u", "_s, u"first, \U0001F600"_s,
         TextRange{5, 4}},
        {"empty text still adds the separator", u"a"_s, u""_s, u"\n"_s, u"a\n"_s, TextRange{1, 1}},
        {"no separator", u"a"_s, u"b"_s, u""_s, u"ab"_s, TextRange{1, 1}},
        {"empty piece", u"a"_s, u""_s, u""_s, u"a"_s, std::nullopt},
        {"empty piece into an empty note", u""_s, u""_s, u","_s, u""_s, std::nullopt},
    };
    for (const auto &c : cases) {
        NoteDocument note;
        Error error;
        ASSERT_TRUE(note.readFromData(c.before.toUtf8(), QString(), &error)) << c.name; // loading is not an edit
        // The returned range covers separator and text together, in UTF-16 units: after "first",
        // the two units of ", " and the two of the emoji give location 5 and length 4.
        EXPECT_EQ(note.appendAutoPasteText(c.text, c.separator), c.range) << c.name;
        EXPECT_EQ(textOf(note), c.after) << c.name;
        EXPECT_EQ(note.undoManager()->undoCount(), c.range ? 1 : 0) << c.name;
        EXPECT_EQ(note.isDocumentEdited(), c.range.has_value()) << c.name;
        if (c.range) {
            EXPECT_EQ(note.undoManager()->undoActionName(), u"Auto Paste"_s) << c.name;
            note.undoManager()->undo();
            EXPECT_EQ(textOf(note), c.before) << c.name;
            EXPECT_FALSE(note.isDocumentEdited()) << c.name;
        }
    }
}

TEST_F(NoteDocumentUndoTest, AutoPasteThenTypingInTheSameEventAreTwoSteps) {
    document.appendAutoPasteText(u"clip"_s, u","_s);
    // With no group open, the paste has already closed its own step, so this typing starts a new
    // one even though no event loop turn lies between them.
    typeAtEnd(document, u"x"_s);
    testsupport::spinEventLoop();

    EXPECT_EQ(undo.undoCount(), 2);
    EXPECT_EQ(undo.undoActionName(), u"Typing"_s);
    undo.undo();
    EXPECT_EQ(textOf(document), u"clip"_s);
    EXPECT_EQ(undo.undoActionName(), u"Auto Paste"_s);
    undo.undo();
    EXPECT_EQ(textOf(document), u""_s);
}

TEST_F(NoteDocumentUndoTest, AutoPasteSplitsTheEventsGroupBetweenTyping) {
    typeAtEnd(document, u"a"_s);
    // The first typing leaves the event's group open, which is what the paste must split;
    // otherwise it would simply get a closed group of its own.
    ASSERT_EQ(undo.groupingLevel(), 1);
    document.appendAutoPasteText(u"clip"_s, u","_s);
    EXPECT_TRUE(document.eventGroupContainsCommand());
    typeAtEnd(document, u"b"_s);
    EXPECT_FALSE(document.eventGroupContainsCommand()) << "the closing of the pasted step clears it";
    testsupport::spinEventLoop();

    ASSERT_EQ(undo.undoCount(), 3);
    const struct {
        QString name, textAfterUndo;
    } steps[] = {{u"Typing"_s, u"a,clip"_s}, {u"Auto Paste"_s, u"a"_s}, {u"Typing"_s, u""_s}};
    // Steps come back newest first from "a,clipb": removing "b" leaves "a,clip", removing the
    // paste takes its comma along and leaves "a", and the last step empties the note.
    for (const auto &step : steps) {
        EXPECT_EQ(undo.undoActionName(), step.name);
        undo.undo();
        EXPECT_EQ(textOf(document), step.textAfterUndo);
    }
}

TEST_F(NoteDocumentUndoTest, FlagClearsWhenTheEventsGroupCloses) {
    typeAtEnd(document, u"a"_s);
    document.appendAutoPasteText(u"clip"_s, u","_s);
    ASSERT_TRUE(document.eventGroupContainsCommand());
    // A turn of the event loop closes the open group; a flag left over would describe a group that
    // no longer exists.
    testsupport::spinEventLoop();
    EXPECT_FALSE(document.eventGroupContainsCommand());
    // An empty announcement changes nothing: the flag stays and no group is split.
    typeAtEnd(document, u"b"_s);
    document.appendAutoPasteText(u"c"_s, {});
    ASSERT_TRUE(document.eventGroupContainsCommand());
    document.prepareForTextChange(0, 0);
    EXPECT_TRUE(document.eventGroupContainsCommand());
}

TEST_F(NoteDocumentUndoTest, ProgrammaticEditFollowsTheOpenGroups) {
    // Inside a caller's nested group the edit joins it.
    undo.beginUndoGrouping();
    typeAtEnd(document, u"a"_s);
    undo.beginUndoGrouping();
    // The paste runs inside two explicit groups. It must neither close them, since the caller
    // still has to end them, nor set the flag, which would let later typing split them.
    document.appendAutoPasteText(u"b"_s, {});
    EXPECT_FALSE(document.eventGroupContainsCommand());
    undo.endUndoGrouping();
    undo.endUndoGrouping();
    EXPECT_EQ(undo.undoCount(), 1);
    undo.undo();
    EXPECT_EQ(textOf(document), u""_s);

    // With no group open it gets its own, closed at once, whatever the event grouping.
    for (const bool byEvent : {true, false}) {
        undo.removeAllActions();
        undo.setGroupsByEvent(byEvent);
        document.appendAutoPasteText(u"c"_s, {});
        // Checked without spinning the event loop: the paste itself must have closed its group, in
        // both modes.
        EXPECT_EQ(undo.groupingLevel(), 0) << byEvent;
        EXPECT_EQ(undo.undoCount(), 1) << byEvent;
        EXPECT_EQ(undo.groupsByEvent(), byEvent);
    }
}

TEST_F(NoteDocumentUndoTest, WithRegistrationOffTheEditIsMadeButNotRecorded) {
    undo.disableUndoRegistration();
    document.appendAutoPasteText(u"x"_s, {});
    undo.enableUndoRegistration();
    testsupport::spinEventLoop();
    EXPECT_EQ(textOf(document), u"x"_s);
    EXPECT_EQ(undo.undoCount(), 0);
    // The change count moves even though no undo step exists, because the text did change.
    EXPECT_TRUE(document.isDocumentEdited());
}

TEST_F(NoteDocumentUndoTest, ReplaceTextUndoesAndRedoes) {
    Error error;
    ASSERT_TRUE(document.readFromData(u"ab\U0001F600d"_s.toUtf8(), QString(), &error));
    document.replaceText({2, 2}, AttributedString(u"XYZ"_s), u"Swap"_s);
    EXPECT_EQ(textOf(document), u"abXYZd"_s);
    EXPECT_TRUE(document.isDocumentEdited());
    testsupport::spinEventLoop();
    EXPECT_EQ(undo.undoActionName(), u"Swap"_s);

    undo.undo();
    EXPECT_EQ(textOf(document), u"ab\U0001F600d"_s);
    EXPECT_FALSE(document.isDocumentEdited());
    EXPECT_EQ(undo.redoActionName(), u"Swap"_s);
    undo.redo();
    EXPECT_EQ(textOf(document), u"abXYZd"_s);
    EXPECT_TRUE(document.isDocumentEdited());
    // A second round trip shows that undo and redo each register their opposite again, under the
    // same action name.
    undo.undo();
    undo.redo();
    EXPECT_EQ(textOf(document), u"abXYZd"_s);
    EXPECT_EQ(undo.undoActionName(), u"Swap"_s);
    EXPECT_EQ(document.textStorage()->check(), QString());
}

TEST_F(NoteDocumentUndoTest, ReplaceTextRestoresAttributes) {
    NoteTextStorage &storage = *document.textStorage();
    storage.replaceCharacters(TextRange{0, 0}, u"abcd"_s);
    TextAttributes red;
    red.foregroundColor = QColor(Qt::red);
    storage.setAttributes({1, 2}, red);
    document.replaceText({1, 2}, AttributedString(u"Q"_s), u"Swap"_s);
    EXPECT_EQ(storage.attributesAt(1), TextAttributes());
    undo.undo();
    TextRange effective;
    EXPECT_EQ(storage.attributesAt(1, &effective), red);
    // The effective range shows that the red came back on "bc" alone and did not spread to "a" or
    // "d".
    EXPECT_EQ(effective, TextRange(1, 2));
}

TEST_F(NoteDocumentUndoTest, ReplaceTextOutsideTheTextDoesNothing) {
    Error error;
    ASSERT_TRUE(document.readFromData(QByteArrayLiteral("abcd"), QString(), &error));
    // Against a length of 4: a negative location, a negative length, a range ending at 5, and an
    // empty range starting past the end.
    for (const TextRange range : {TextRange{-1, 1}, TextRange{0, -1}, TextRange{3, 2}, TextRange{5, 0}}) {
        document.replaceText(range, AttributedString(u"x"_s), u"Swap"_s);
        EXPECT_EQ(textOf(document), u"abcd"_s);
    }
    testsupport::spinEventLoop();
    EXPECT_EQ(undo.undoCount(), 0);
    EXPECT_FALSE(document.isDocumentEdited());
}

TEST_F(NoteDocumentUndoTest, UndoDepthFollowsTheMeasureOfAnEdit) {
    constexpr qsizetype limit = NoteDocument::largeTextLimit;
    const struct {
        const char *name;
        qsizetype length, replaced, inserted;
        int levelsBefore, levelsAfter;
    } cases[] = {
        {"nothing announced changes nothing", limit + 1, 0, 0, 10, 10},
        {"one past the limit by typing", limit, 0, 1, 10, 2},
        {"deleting from the limit", limit, 1, 0, 2, 10},
        {"a large paste into a small note", 10, 0, limit - 9, 10, 2},
        {"deleting a large text is large", limit + 5, limit + 5, 0, 10, 2},
        {"replaced plus inserted alone is large", 10, 10, limit - 9, 10, 2},
        {"small edit", 10, 3, 4, 2, 10},
    };
    // The rows agree with one measure: the larger of the resulting length and replaced plus
    // inserted. Pasting limit - 9 into 10 units gives limit + 1, which is large; deleting limit +
    // 5 units leaves nothing but still handles more than the limit. An edit of 0 and 0 leaves the
    // depth as it was.
    for (const auto &c : cases) {
        NoteDocument note;
        note.textStorage()->replaceCharacters(TextRange{0, 0}, QString(c.length, u'x'));
        note.undoManager()->setLevelsOfUndo(c.levelsBefore);
        note.prepareForTextChange(c.replaced, c.inserted);
        EXPECT_EQ(note.undoManager()->levelsOfUndo(), c.levelsAfter) << c.name;
    }
}

TEST_F(NoteDocumentUndoTest, GrowingPastTheLimitKeepsTwoStepsAndShrinkingRestoresTen) {
    for (int i = 0; i < 5; ++i) document.appendAutoPasteText(u"piece"_s, u" "_s);
    ASSERT_EQ(undo.undoCount(), 5);
    document.appendAutoPasteText(QString(NoteDocument::largeTextLimit, u'x'), u" "_s);
    EXPECT_EQ(undo.levelsOfUndo(), 2);
    // Lowering the depth drops the oldest steps at once: of six, only the large paste and the
    // fifth piece remain.
    EXPECT_EQ(undo.undoCount(), 2);

    NoteTextStorage &storage = *document.textStorage();
    // Five pieces with four spaces make 29 units, so with the large paste the text is limit + 30
    // long and this deletion handles limit + 27, over the limit although three units stay.
    document.prepareForTextChange(storage.length() - 3, 0);
    storage.replaceCharacters(TextRange{3, storage.length() - 3}, QString());
    EXPECT_EQ(undo.levelsOfUndo(), 2) << "the edit itself was large";
    typeAtEnd(document, u"y"_s);
    EXPECT_EQ(undo.levelsOfUndo(), 10);
}

TEST_F(NoteDocumentUndoTest, DepthIsLeftAloneWhileUndoingOrWithRegistrationOff) {
    undo.disableUndoRegistration();
    document.adjustUndoLevels(true);
    undo.enableUndoRegistration();
    EXPECT_EQ(undo.levelsOfUndo(), 10);

    // The action calls adjustUndoLevels from inside undo(), so the request arrives while a step is
    // being undone, and the depth must still be 10 afterwards.
    undo.registerUndo(this, [this] { document.adjustUndoLevels(true); });
    testsupport::spinEventLoop();
    undo.undo();
    EXPECT_EQ(undo.levelsOfUndo(), 10);
}

} // namespace
