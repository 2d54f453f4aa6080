// Line clean-up applied to a note: one undo step, exact undo and redo, the editor's hooks.
#include "document/NoteDocument.h"
#include "document/NoteTextStorage.h"
#include "platform/core/UndoManager.h"
#include "support/TestSupport.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Ranges = QList<TextRange>;

// Records what the storage announces before each character replacement.
class RecordingEditor final : public QObject, public LineStatisticsEditor {
public:
    // Holds copies, because the storage changes right after the announcement and the replacement
    // arrives as a view that owns no characters.
    struct Call {
        QString oldText;
        TextRange range;
        QString replacement;
    };
    void lineStatisticsWillReplace(const TextStorage &currentText, TextRange range, QStringView replacement) override {
        calls.push_back({currentText.string(), range, replacement.toString()});
    }
    std::vector<Call> calls;
};

class NoteDocumentLineRemovalTest : public ::testing::Test {
protected:
    // A failed assertion here leaves only this helper; the calling test runs on.
    void load(const QString &text) { ASSERT_TRUE(document.readFromData(text.toUtf8(), {}, nullptr)); }
    QString text() const { return document.textStorage()->string(); }

    NoteDocument document;
    // Must stay declared after document, since members are initialised in order and this one
    // refers into it.
    UndoManager &undo = *document.undoManager();
};

TEST_F(NoteDocumentLineRemovalTest, RemovalIsOneNamedStepThatUndoesAndRedoes) {
    // Ranges count in the text before removal. In the first case the empty line at 2 and the line
    // with one space at 3 to 5 join into {2, 4}, and {8, 1} is not shifted by that. In the second,
    // the last y equals the earlier one although it has no line break, so {6, 4} covers both
    // repeats.
    const struct {
        LineCleanupKind kind;
        QString before, after, name;
        Ranges removed;
    } cases[] = {
        {LineCleanupKind::emptyLines,
         u"a\n\n \r\nb\n\n\U0001F600\r\n"_s,
         u"a\nb\n\U0001F600\r\n"_s,
         u"Remove Empty Lines"_s,
         {{2, 4}, {8, 1}}},
        {LineCleanupKind::duplicateLines,
         u"x\r\ny\r\nx\r\ny"_s,
         u"x\r\ny\r\n"_s,
         u"Remove Duplicate Lines"_s,
         {{6, 4}}},
    };
    for (const auto &c : cases) {
        NoteDocument note;
        ASSERT_TRUE(note.readFromData(c.before.toUtf8(), {}, nullptr));
        UndoManager &manager = *note.undoManager();
        EXPECT_EQ(note.removeLines(c.kind, {}), c.removed);
        EXPECT_EQ(note.textStorage()->string(), c.after);
        EXPECT_EQ(manager.undoCount(), 1) << "closed at once";
        EXPECT_EQ(manager.undoActionName(), c.name);
        EXPECT_TRUE(note.isDocumentEdited());

        manager.undo();
        EXPECT_EQ(note.textStorage()->string(), c.before);
        EXPECT_EQ(manager.redoActionName(), c.name);
        EXPECT_FALSE(note.isDocumentEdited());
        manager.redo();
        EXPECT_EQ(note.textStorage()->string(), c.after);
        EXPECT_EQ(manager.undoActionName(), c.name);
        EXPECT_TRUE(note.isDocumentEdited());
        // Undoing again after a redo checks that the redo registered an exact inverse of its own.
        manager.undo();
        EXPECT_EQ(note.textStorage()->string(), c.before);
        EXPECT_EQ(note.textStorage()->check(), QString());
    }
}

TEST_F(NoteDocumentLineRemovalTest, NothingToRemoveLeavesNoTrace) {
    load(u"a\nb\n"_s);
    int breaks = 0;
    EXPECT_TRUE(document.removeLines(LineCleanupKind::emptyLines, {}, [&] { ++breaks; }).isEmpty());
    EXPECT_TRUE(document.removeLines(LineCleanupKind::duplicateLines, {{0, 2}}, [&] { ++breaks; }).isEmpty());
    // Lets deferred work run first, so a late callback or undo step would be caught by the checks
    // below.
    testsupport::spinEventLoop();
    EXPECT_EQ(breaks, 0);
    EXPECT_EQ(undo.undoCount(), 0);
    EXPECT_FALSE(document.isDocumentEdited());
    EXPECT_EQ(text(), u"a\nb\n"_s);
}

TEST_F(NoteDocumentLineRemovalTest, TypingIsCutOffBeforeTheRemoval) {
    load(u"a\n\nb"_s);
    QString textWhenCut;
    // The callback records the text at the moment it is called, which shows whether it came before
    // the removal.
    document.removeLines(LineCleanupKind::emptyLines, {}, [&] { textWhenCut = text(); });
    EXPECT_EQ(textWhenCut, u"a\n\nb"_s) << "the coalescing is broken before anything changes";

    // Typing earlier in the same event stays its own step.
    load(u"a\n\nb"_s);
    // Drops the step left by the first removal, because loading keeps the undo history.
    undo.removeAllActions();
    document.prepareForTextChange(0, 1);
    document.textStorage()->replaceCharacters(TextRange{4, 0}, u"c"_s);
    undo.registerUndo(this, [this] { document.textStorage()->replaceCharacters(TextRange{4, 1}, QString()); });
    document.removeLines(LineCleanupKind::emptyLines, {});
    testsupport::spinEventLoop();
    EXPECT_EQ(undo.undoCount(), 2);
    // One undo brings back the empty line and keeps the typed c, so typing and removal are
    // separate steps.
    undo.undo();
    EXPECT_EQ(text(), u"a\n\nbc"_s);
}

TEST_F(NoteDocumentLineRemovalTest, EachRangeIsAnnouncedLastToFirst) {
    load(u"a\n\nb\n\nc"_s);
    RecordingEditor editor;
    document.textStorage()->setLineStatisticsEditor(&editor);
    document.removeLines(LineCleanupKind::emptyLines, {});
    ASSERT_EQ(editor.calls.size(), 2u);
    // Going from the last range to the first keeps the remaining offsets valid. Removing {5, 1}
    // leaves {2, 1} where it was; the other order would move the second range to 4.
    EXPECT_EQ(editor.calls[0].range, TextRange(5, 1));
    EXPECT_EQ(editor.calls[0].oldText, u"a\n\nb\n\nc"_s);
    EXPECT_EQ(editor.calls[1].range, TextRange(2, 1));
    EXPECT_EQ(editor.calls[1].oldText, u"a\n\nb\nc"_s);
    for (const auto &call : editor.calls) EXPECT_TRUE(call.replacement.isEmpty());
}

TEST_F(NoteDocumentLineRemovalTest, UndoBringsBackAttributes) {
    load(u"keep\nred\nkeep\nred\n"_s);
    TextAttributes red;
    red.foregroundColor = QColor(Qt::red);
    // Covers the last two letters of the second red and its line break. That line is a duplicate,
    // so its attributes leave with the text, and undo must restore them on exactly these three
    // characters.
    document.textStorage()->setAttributes({15, 3}, red);
    document.removeLines(LineCleanupKind::duplicateLines, {});
    EXPECT_EQ(text(), u"keep\nred\n"_s);
    undo.undo();
    TextRange effective;
    EXPECT_EQ(document.textStorage()->attributesAt(15, &effective), red);
    EXPECT_EQ(effective, TextRange(15, 3));
}

TEST_F(NoteDocumentLineRemovalTest, LargeNoteKeepsTwoUndoLevels) {
    QString large = QString(NoteDocument::largeTextLimit, u'x') + u"\n\n"_s;
    load(large);
    ASSERT_EQ(undo.levelsOfUndo(), 2);
    // Raised by hand so that the 2 seen afterwards must come from the removal. The note stays
    // above the limit even then, with limit + 1 characters.
    undo.setLevelsOfUndo(10);
    document.removeLines(LineCleanupKind::emptyLines, {});
    EXPECT_EQ(undo.levelsOfUndo(), 2);
    undo.undo();
    EXPECT_EQ(text(), large);
}

TEST_F(NoteDocumentLineRemovalTest, RandomCleanUpsUndoToTheExactText) {
    // Line breaks are five of the nine pieces, which makes empty and repeated short lines common.
    // A lone CR followed by LF also forms a CR LF pair.
    const QString pieces[] = {u"a"_s, u"b"_s, u" "_s, u"\U0001F600"_s, u"\n"_s, u"\n"_s, u"\r"_s, u"\r\n"_s, u"\r\n"_s};
    QRandomGenerator random(4242);
    for (int round = 0; round < 400; ++round) {
        QString original;
        const int count = random.bounded(40);
        for (int i = 0; i < count; ++i) original += pieces[random.bounded(int(std::size(pieces)))];
        NoteDocument note;
        ASSERT_TRUE(note.readFromData(original.toUtf8(), {}, nullptr));
        UndoManager &manager = *note.undoManager();
        Ranges selection;
        // Half the rounds use a selection. Start and length are drawn separately, so it may reach
        // past the end: in 10 characters, start 8 and length 9 would end at 17.
        if (random.bounded(2))
            selection.append({random.bounded(int(original.size()) + 1), random.bounded(int(original.size()) + 1)});
        const LineCleanupKind kind = random.bounded(2) ? LineCleanupKind::emptyLines : LineCleanupKind::duplicateLines;

        const Ranges removed = note.removeLines(kind, selection);
        QString expected = original;
        // The ranges refer to the original text, so they are cut from the back. This checks that
        // the reported ranges match the change, not which lines were chosen.
        for (auto range = removed.crbegin(); range != removed.crend(); ++range)
            expected.remove(range->location, range->length);
        const QString after = note.textStorage()->string();
        ASSERT_EQ(after, expected) << "round " << round;
        ASSERT_EQ(manager.undoCount(), removed.isEmpty() ? 0 : 1) << "round " << round;
        // Two cycles show that repeated undo and redo do not drift. Without a removal there is no
        // step to undo, so the loop is skipped.
        for (int cycle = 0; cycle < 2 && !removed.isEmpty(); ++cycle) {
            manager.undo();
            ASSERT_EQ(note.textStorage()->string(), original) << "round " << round;
            manager.redo();
            ASSERT_EQ(note.textStorage()->string(), after) << "round " << round;
        }
        ASSERT_EQ(note.textStorage()->check(), QString()) << "round " << round;
    }
}

} // namespace
