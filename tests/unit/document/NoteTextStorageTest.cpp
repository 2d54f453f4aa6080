// Note text storage: the cached whole string, the pre-edit hook and the weakly held editor.
#include "document/NoteTextStorage.h"

#include "unit/text_core/TextModel.h"

#include <gtest/gtest.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Derives from QObject because the storage watches its editor weakly and refuses one that is not a
// QObject; PlainEditor below is the refused kind.
class FakeEditor : public QObject, public LineStatisticsEditor {
public:
    struct Call {
        QString textBefore;
        QString cachedBefore;
        TextRange range;
        QString replacement;
    };
    std::vector<Call> calls;

    // Runs while the old text is still in place. Its call to string() fills the storage's cache
    // with that old text, so the storage has to clear the cache after the hook returns, not only
    // before it.
    void lineStatisticsWillReplace(const TextStorage &currentText, TextRange range, QStringView replacement) override {
        // toString() copies the view, which need not stay valid after the call.
        calls.push_back(
            {currentText.substring({0, currentText.length()}), currentText.string(), range, replacement.toString()});
    }
};

class PlainEditor : public LineStatisticsEditor {
public:
    int calls = 0;
    void lineStatisticsWillReplace(const TextStorage &, TextRange, QStringView) override { ++calls; }
};

TEST(NoteTextStorageTest, StringIsMadeOnceAndDroppedByEveryCharacterReplacement) {
    NoteTextStorage storage;
    storage.replaceCharacters({0, 0}, QStringView(u"one\ntwo\U0001F600"));
    EXPECT_FALSE(storage.hasCachedString());
    const QString first = storage.string();
    EXPECT_TRUE(storage.hasCachedString());
    // isSharedWith compares the underlying buffers, so equal text from a fresh conversion would
    // fail.
    EXPECT_TRUE(storage.string().isSharedWith(first)) << "the second read converts nothing";

    storage.setAttributes({0, 3}, TextAttributes{QFont(u"Monospace"_s), std::nullopt});
    EXPECT_TRUE(storage.hasCachedString()) << "attributes leave the cached string alone";

    storage.replaceCharacters({2, 0}, u""_s);
    EXPECT_FALSE(storage.hasCachedString()) << "an empty replacement still clears it";
    EXPECT_EQ(storage.string(), first);

    storage.replaceCharacters({4, 3}, u"2"_s);
    EXPECT_EQ(storage.string(), u"one\n2\U0001F600"_s);
    // QString is implicitly shared, so clearing or rebuilding the cache leaves this copy with its
    // own content.
    EXPECT_EQ(first, u"one\ntwo\U0001F600"_s) << "a string handed out never changes";
}

TEST(NoteTextStorageTest, ReportsChangeInLengthOfCharactersButNotAttributes) {
    NoteTextStorage storage;
    storage.replaceCharacters({0, 0}, u"abcdefgh"_s);
    std::vector<TextEdit> edits;
    // Connected after the initial fill, so only the two edits below are recorded.
    QObject::connect(&storage, &TextStorage::didProcessEditing, [&](const TextEdit &e) { edits.push_back(e); });
    storage.replaceCharacters({2, 3}, u"12345"_s);
    storage.setAttributes({0, 4}, TextAttributes{std::nullopt, QColor(Qt::gray)});
    ASSERT_EQ(edits.size(), 2u);
    // The reported range lies in the new text: three units at 2 became five, giving {2, 5} and a
    // change of +2.
    EXPECT_EQ(edits[0], (TextEdit{TextEditAction::Characters, {2, 5}, 2}));
    EXPECT_EQ(edits[1], (TextEdit{TextEditAction::Attributes, {0, 4}, 0}));
}

TEST(NoteTextStorageTest, EditorHearsOfEachReplacementBeforeItHappens) {
    NoteTextStorage storage;
    FakeEditor editor;
    storage.replaceCharacters({0, 0}, u"a\r\nb"_s);
    storage.setLineStatisticsEditor(&editor);
    storage.string(); // cached before the edit

    // Position 2 lies between the CR and the LF, so this edit also splits a line break.
    storage.replaceCharacters({2, 0}, u"x"_s);
    storage.replaceCharacters({0, 0}, u""_s);
    ASSERT_EQ(editor.calls.size(), 2u);
    EXPECT_EQ(editor.calls[0].textBefore, u"a\r\nb"_s);
    EXPECT_EQ(editor.calls[0].cachedBefore, u"a\r\nb"_s);
    EXPECT_EQ(editor.calls[0].range, (TextRange{2, 0}));
    EXPECT_EQ(editor.calls[0].replacement, u"x"_s);
    // The empty replacement is announced as well, and sees the result of the first.
    EXPECT_EQ(editor.calls[1].textBefore, u"a\rx\nb"_s);
    // The string the hook read is the old one; the next read must see the change.
    EXPECT_EQ(storage.string(), u"a\rx\nb"_s);
}

TEST(NoteTextStorageTest, WithoutAnEditorReplacementsStillWork) {
    NoteTextStorage storage;
    auto editor = std::make_unique<FakeEditor>();
    storage.setLineStatisticsEditor(editor.get());
    EXPECT_EQ(storage.lineStatisticsEditor(), editor.get());
    // Destroying the editor without detaching it must leave the storage with null rather than a
    // dangling pointer.
    editor.reset();
    EXPECT_EQ(storage.lineStatisticsEditor(), nullptr) << "the storage holds its editor weakly";
    EXPECT_TRUE(storage.replaceCharacters({0, 0}, u"typed after the editor went away"_s));

    FakeEditor detached;
    storage.setLineStatisticsEditor(&detached);
    storage.setLineStatisticsEditor(nullptr);
    storage.replaceCharacters({0, 5}, u"Typed"_s);
    EXPECT_TRUE(detached.calls.empty());
    EXPECT_EQ(storage.string(), u"Typed after the editor went away"_s);
}

TEST(NoteTextStorageTest, EditorThatIsNotAQObjectIsRefused) {
    NoteTextStorage storage;
    PlainEditor editor;
    storage.setLineStatisticsEditor(&editor);
    EXPECT_EQ(storage.lineStatisticsEditor(), nullptr);
    storage.replaceCharacters({0, 0}, u"x"_s);
    EXPECT_EQ(editor.calls, 0);
}

TEST(NoteTextStorageTest, RandomEditsKeepTheCachedStringTrue) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::mt19937 rng(seed);
        const auto pick = [&rng](qsizetype from, qsizetype to) {
            return std::uniform_int_distribution<qsizetype>(from, to)(rng);
        };
        NoteTextStorage storage(TextStorage::Tuning{1, 3, 1, 2});
        FakeEditor editor;
        storage.setLineStatisticsEditor(&editor);
        QString model;
        for (int step = 0; step < 1000; ++step) {
            SCOPED_TRACE(testing::Message() << "step " << step);
            if (pick(0, 2) == 0) storage.string(); // sometimes cached going into the edit
            const qsizetype from = pick(0, model.size());
            // At most five units, cut off at the end of the text: with 8 units and from at 6, no
            // more than 2. from may equal the size, which appends.
            const qsizetype removed = pick(0, std::min<qsizetype>(model.size() - from, 5));
            const QString text = textmodel::randomText(rng, 6);
            editor.calls.clear();
            storage.replaceCharacters({from, removed}, text);
            ASSERT_EQ(editor.calls.size(), 1u);
            // model still holds the text before the edit here, so both hook reads are checked
            // against it before it is updated.
            ASSERT_EQ(editor.calls[0].textBefore, model);
            ASSERT_EQ(editor.calls[0].cachedBefore, model);
            model.replace(from, removed, text);
            // Has to precede the string() comparison, which fills the cache again. The hook has
            // just filled it too, so an empty cache here proves it was cleared after the hook.
            ASSERT_FALSE(storage.hasCachedString());
            ASSERT_EQ(storage.string(), model);
            ASSERT_EQ(storage.check(), QString());
            ASSERT_EQ(textmodel::lineStarts(storage), textmodel::lineStarts(model));
        }
    }
}

} // namespace
