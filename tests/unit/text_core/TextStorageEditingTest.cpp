// Editing sessions, edit reports, attributes and the pre-edit hook.
#include "platform/text/core/TextStorage.h"

#include "platform/text/core/TextEditingSession.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Drives a TextStorage through edits and checks the reports it signals. An edit outside a session
// is reported at once, while edits inside one are folded into a single report when the outermost
// session ends. Reports listens to both signals, and tests that fill the storage first create it
// afterwards, so that the fill is not counted. The storage subclasses at the end look at the hook
// that runs before characters change, where the text is still the old one and further edits are
// refused.
const TextAttributes kRed{std::nullopt, QColor(Qt::red)};
const TextAttributes kMono{QFont(u"Monospace"_s), std::nullopt};
constexpr auto kCharacters = TextEditActions(TextEditAction::Characters);
constexpr auto kAttributes = TextEditActions(TextEditAction::Attributes);

struct Reports {
    // The lambdas hold this and the connections have no context object, so they last as long as
    // the storage. A Reports must not be moved, and no edit may follow once it is gone.
    explicit Reports(TextStorage &storage) {
        QObject::connect(&storage, &TextStorage::willProcessEditing, [this](const TextEdit &) { ++willCount; });
        QObject::connect(&storage, &TextStorage::didProcessEditing, [this](const TextEdit &e) { edits.push_back(e); });
    }
    int willCount = 0;
    std::vector<TextEdit> edits;
};

TEST(TextStorageEditingTest, LoneEditIsReportedAtOnce) {
    TextStorage storage;
    storage.replaceCharacters({0, 0}, u"abcdef"_s);
    Reports reports(storage);
    storage.replaceCharacters({1, 3}, u"XYZWV"_s);
    ASSERT_EQ(reports.edits.size(), 1u);
    EXPECT_EQ(reports.willCount, 1);
    EXPECT_EQ(reports.edits[0], (TextEdit{kCharacters, {1, 5}, 2}));
    EXPECT_TRUE(storage.pendingEdit().isEmpty());
}

TEST(TextStorageEditingTest, NestedSessionReportsOnceWhenTheOutermostEnds) {
    TextStorage storage;
    storage.replaceCharacters({0, 0}, u"0123456789"_s);
    Reports reports(storage);
    storage.beginEditing();
    storage.replaceCharacters({8, 1}, u""_s);
    storage.beginEditing();
    storage.setAttributes({0, 2}, kRed);
    storage.endEditing();
    EXPECT_TRUE(reports.edits.empty());
    EXPECT_EQ(storage.pendingEdit().changeInLength, -1);
    storage.replaceCharacters({3, 0}, u"ab"_s);
    storage.endEditing();
    ASSERT_EQ(reports.edits.size(), 1u);
    // The deletion marks {8, 0}, the attributes widen it to [0, 8), and two characters inserted at
    // 3 stretch it to [0, 10). The length change is -1 + 2 = 1.
    EXPECT_EQ(reports.edits[0], (TextEdit{kCharacters | kAttributes, {0, 10}, 1}));
}

TEST(TextStorageEditingTest, SessionGuardsReportOnceWhenTheOutermostScopeEnds) {
    TextStorage storage;
    Reports reports(storage);
    {
        // The guard needs a name: an unnamed object would be destroyed at the end of this
        // statement and close the session at once.
        const TextEditingSession session(storage);
        storage.replaceCharacters({0, 0}, u"ab\U0001F600"_s);
        {
            const TextEditingSession inner(storage);
            storage.setAttributes({0, 1}, kRed);
        }
        EXPECT_TRUE(reports.edits.empty());
        EXPECT_TRUE(storage.isEditing());
    }
    EXPECT_FALSE(storage.isEditing());
    ASSERT_EQ(reports.edits.size(), 1u);
    EXPECT_EQ(reports.edits[0], (TextEdit{kCharacters | kAttributes, {0, 4}, 4}));
}

TEST(TextStorageEditingTest, SessionWithoutChangesReportsNothing) {
    TextStorage storage;
    Reports reports(storage);
    storage.beginEditing();
    storage.endEditing();
    storage.endEditing(); // unbalanced: warned and ignored
    EXPECT_TRUE(reports.edits.empty());
    EXPECT_FALSE(storage.isEditing());
}

TEST(TextStorageEditingTest, AttributeChangesMadeWhileProcessingJoinTheReport) {
    TextStorage storage;
    storage.replaceCharacters({0, 0}, u"hello world"_s);
    QObject::connect(&storage, &TextStorage::willProcessEditing, [&storage](const TextEdit &edit) {
        if (edit.changedCharacters()) storage.addAttributes(edit.range, kMono);
    });
    Reports reports(storage);
    storage.replaceCharacters({5, 0}, u","_s);
    ASSERT_EQ(reports.edits.size(), 1u);
    // The attributes added in the willProcessEditing handler go into this report and cause no
    // second one; didProcessEditing is sent after that handler has run.
    EXPECT_EQ(reports.edits[0], (TextEdit{kCharacters | kAttributes, {5, 1}, 1}));
    EXPECT_EQ(storage.attributesAt(5), kMono);
}

TEST(TextStorageEditingTest, EachEditOutsideASessionIsReportedWithItsReport) {
    TextStorage storage;
    Reports reports(storage);
    storage.replaceCharacters({0, 0}, u"abc"_s);
    storage.setAttributes({1, 1}, kRed);
    ASSERT_EQ(reports.edits.size(), 2u);
    EXPECT_EQ(reports.edits[0], (TextEdit{kCharacters, {0, 3}, 3}));
    EXPECT_EQ(reports.edits[1], (TextEdit{kAttributes, {1, 1}, 0}));
}

TEST(TextStorageEditingTest, AttributedReplacementCarriesItsRuns) {
    TextStorage storage;
    storage.replaceCharacters({0, 0}, u"one two"_s);
    storage.setAttributes({0, 7}, kMono);
    AttributedString piece;
    piece.text = u"AB\U0001F600"_s;
    // The runs cover the whole text. The second has no attributes, and it has to leave those
    // characters bare, not let them take on kMono from the text they replace.
    piece.runs = {{{0, 1}, kRed}, {{1, 3}, {}}};
    Reports reports(storage);
    ASSERT_TRUE(storage.replaceCharacters({4, 3}, piece));
    EXPECT_EQ(storage.string(), u"one AB\U0001F600"_s);
    AttributedString expected;
    expected.text = u" AB\U0001F600"_s;
    // Run ranges count from the start of the substring. Starting at 3, one before the edit, shows
    // that the space in front kept kMono.
    expected.runs = {{{0, 1}, kMono}, {{1, 1}, kRed}, {{2, 3}, {}}};
    EXPECT_EQ(storage.attributedSubstring({3, 5}), expected);
    ASSERT_EQ(reports.edits.size(), 1u);
    EXPECT_EQ(reports.edits[0], (TextEdit{kCharacters | kAttributes, {4, 4}, 1}));
}

class RecordingStorage : public TextStorage {
public:
    struct Call {
        QString textBefore;
        TextRange range;
        QString replacement;
        bool reportedYet;
    };
    std::vector<Call> calls;
    bool reported = false;

protected:
    void willReplaceCharacters(TextRange range, QStringView replacement) override {
        calls.push_back({string(), range, replacement.toString(), reported});
        // Editing from here is refused: the range would no longer mean what it meant.
        EXPECT_FALSE(replaceCharacters({0, 0}, u"nested"));
    }
};

TEST(TextStorageEditingTest, PreEditHookSeesTheOldTextBeforeEveryReplacement) {
    RecordingStorage storage;
    QObject::connect(&storage, &TextStorage::didProcessEditing, [&storage] { storage.reported = true; });
    storage.replaceCharacters({0, 0}, u"abc"_s);
    // Clears what the first edit's report set, so that reportedYet in the second call speaks of
    // the second edit alone.
    storage.reported = false;
    storage.replaceCharacters({1, 1}, u"XY"_s);
    storage.replaceCharacters({2, 0}, u""_s);
    // Three edits give three calls: the replacement tried inside the hook is refused before it
    // reaches the hook again, which would otherwise recurse without end.
    ASSERT_EQ(storage.calls.size(), 3u);
    EXPECT_EQ(storage.calls[1].textBefore, u"abc"_s);
    EXPECT_EQ(storage.calls[1].range, (TextRange{1, 1}));
    EXPECT_EQ(storage.calls[1].replacement, u"XY"_s);
    EXPECT_FALSE(storage.calls[1].reportedYet);
    EXPECT_EQ(storage.calls[2].textBefore, u"aXYc"_s) << "an empty replacement is still a replacement";
    EXPECT_EQ(storage.string(), u"aXYc"_s);
}

} // namespace

namespace {

// Tries an attributed replacement from inside the pre-edit hook, where editing is refused.
class NestedAttributedEditStorage : public TextStorage {
public:
    // Starts as true, so a false at the end proves that the nested call was made and refused.
    bool nestedResult = true;

protected:
    void willReplaceCharacters(TextRange, QStringView) override {
        // The first fill finds an empty text, where {0, 1} would be refused for its range and not
        // for being nested.
        if (length() == 0) return;
        AttributedString red;
        red.text = u"Z"_s;
        red.runs = {{{0, 1}, kRed}};
        nestedResult = replaceCharacters({0, 1}, red);
    }
};

TEST(TextStorageEditingTest, RefusedAttributedReplacementReportsFailureAndChangesNothing) {
    NestedAttributedEditStorage storage;
    storage.replaceCharacters({0, 0}, u"abc"_s);
    storage.setAttributes({0, 3}, kMono);
    storage.replaceCharacters({3, 0}, u"d"_s);
    EXPECT_FALSE(storage.nestedResult);
    EXPECT_EQ(storage.string(), u"abcd"_s);
    // Were the runs applied although the characters were refused, the "a" would now be red.
    EXPECT_EQ(storage.attributesAt(0), kMono) << "the old character keeps its attributes";
    EXPECT_TRUE(storage.check().isEmpty()) << storage.check().toStdString();
}

} // namespace
