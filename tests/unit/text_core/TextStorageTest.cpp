// Text storage characters and line starts, above all where CR and LF meet across an edit.
#include "platform/text/core/TextStorage.h"

#include "TextModel.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Starts = std::vector<qsizetype>;

// Each row makes one replacement in a freshly filled storage and compares the text and all line
// starts. CR LF counts as one break, so the next line starts after the LF: "a\r\nb" gives {0, 3}.
// An x typed between the two makes two breaks, and "a\rx\nb" gives {0, 2, 4}. A break next to an
// edit can thus change although its own characters did not.
TEST(TextStorageTest, LineStartsFollowEditsThatJoinOrSplitLineBreaks) {
    const struct {
        const char *name;
        QString initial;
        TextRange range;
        QString replacement;
        QString expectedText;
        Starts expectedStarts;
    } cases[] = {
        {"LF typed after a CR joins them", u"a\rb"_s, {2, 0}, u"\n"_s, u"a\r\nb"_s, {0, 3}},
        {"CR typed before an LF joins them", u"a\nb"_s, {1, 0}, u"\r"_s, u"a\r\nb"_s, {0, 3}},
        {"text typed between CR and LF splits them", u"a\r\nb"_s, {2, 0}, u"x"_s, u"a\rx\nb"_s, {0, 2, 4}},
        {"LF of a pair deleted", u"a\r\nb"_s, {2, 1}, u""_s, u"a\rb"_s, {0, 2}},
        {"CR of a pair deleted", u"a\r\nb"_s, {1, 1}, u""_s, u"a\nb"_s, {0, 2}},
        {"deletion brings CR and LF together", u"a\rxy\nb"_s, {2, 2}, u""_s, u"a\r\nb"_s, {0, 3}},
        {"insertion ending in CR before an LF", u"ab\ncd"_s, {2, 0}, u"x\r"_s, u"abx\r\ncd"_s, {0, 5}},
        {"insertion starting with LF after a CR", u"a\rb"_s, {2, 0}, u"\nz"_s, u"a\r\nzb"_s, {0, 3}},
        {"LF appended to a final CR", u"a\r"_s, {2, 0}, u"\n"_s, u"a\r\n"_s, {0, 3}},
        {"CR inserted at the start before an LF", u"\nb"_s, {0, 0}, u"\r"_s, u"\r\nb"_s, {0, 2}},
        {"LF CR is two breaks", u""_s, {0, 0}, u"\n\r"_s, u"\n\r"_s, {0, 1, 2}},
        {"CR LF is one break", u""_s, {0, 0}, u"\r\n"_s, u"\r\n"_s, {0, 2}},
        {"everything deleted", u"a\nb\r\nc\r"_s, {0, 7}, u""_s, u""_s, {0}},
        {"pair replaced by a CR", u"a\r\nb"_s, {1, 2}, u"\r"_s, u"a\rb"_s, {0, 2}},
        {"lines inside the replaced range go", u"1\n2\n3\n4"_s, {1, 4}, u"-"_s, u"1-\n4"_s, {0, 3}},
        {"surrogate pairs around a break",
         u"\U0001F600\n\U0001F600"_s,
         {3, 0},
         u"\r"_s,
         u"\U0001F600\n\r\U0001F600"_s,
         {0, 3, 4}},
        {"line separator U+2028 is not a break", u"a"_s, {1, 0}, u"\u2028b"_s, u"a\u2028b"_s, {0}},
        {"empty replacement changes nothing", u"a\r\nb"_s, {2, 0}, u""_s, u"a\r\nb"_s, {0, 3}},
    };
    for (const auto &c : cases) {
        TextStorage storage(TextStorage::Tuning{1, 2, 1, 2});
        storage.replaceCharacters({0, 0}, QStringView(c.initial));
        // An empty replacement must succeed as well, so the result is true for each row, not just
        // for those that change the text.
        ASSERT_TRUE(storage.replaceCharacters(c.range, QStringView(c.replacement))) << c.name;
        EXPECT_EQ(storage.string(), c.expectedText) << c.name;
        EXPECT_EQ(textmodel::lineStarts(storage), c.expectedStarts) << c.name;
        EXPECT_EQ(storage.check(), QString()) << c.name;
    }
}

TEST(TextStorageTest, LineRangesAndLineOfAnOffset) {
    TextStorage storage;
    storage.replaceCharacters({0, 0}, u"ab\r\ncd\n\ref\r"_s);
    // Lines: "ab\r\n" [0,4), "cd\n" [4,7), "\r" [7,8), "ef\r" [8,11), "" [11,11).
    ASSERT_EQ(storage.lineCount(), 5);
    const struct {
        qsizetype line;
        TextRange with, without;
    } lines[] = {
        {0, {0, 4}, {0, 2}}, {1, {4, 3}, {4, 2}}, {2, {7, 1}, {7, 0}}, {3, {8, 3}, {8, 2}}, {4, {11, 0}, {11, 0}}};
    for (const auto &l : lines) {
        EXPECT_EQ(storage.lineRange(l.line), l.with) << l.line;
        // Passing false leaves out the break: two units for CR LF, so {0, 4} becomes {0, 2}, and
        // one for a lone CR or LF.
        EXPECT_EQ(storage.lineRange(l.line, false), l.without) << l.line;
    }
    const struct {
        qsizetype offset, line;
    } offsets[] = {{-3, 0}, {0, 0}, {3, 0}, {4, 1}, {6, 1}, {7, 2}, {8, 3}, {10, 3}, {11, 4}, {50, 4}};
    for (const auto &o : offsets) EXPECT_EQ(storage.lineForOffset(o.offset), o.line) << o.offset;
    // One index past the last line is allowed and gives the text length, so a line's end can be
    // read as the start of the next.
    EXPECT_EQ(storage.lineStart(storage.lineCount()), storage.length());
}

TEST(TextStorageTest, EmptyTextHasOneEmptyLine) {
    TextStorage storage;
    EXPECT_EQ(storage.lineCount(), 1);
    EXPECT_EQ(storage.lineRange(0), (TextRange{0, 0}));
    EXPECT_EQ(storage.lineForOffset(0), 0);
    EXPECT_EQ(storage.string(), QString());
    EXPECT_EQ(storage.check(), QString());
}

TEST(TextStorageTest, QueriesClampAndBadEditsChangeNothing) {
    TextStorage storage;
    storage.replaceCharacters({0, 0}, u"a\U0001F600b"_s);
    EXPECT_EQ(storage.length(), 4);
    EXPECT_EQ(storage.characterAt(1), QChar(0xD83D));
    EXPECT_EQ(storage.characterAt(4), QChar());
    EXPECT_EQ(storage.characterAt(-1), QChar());
    EXPECT_EQ(storage.substring({1, 2}), u"\U0001F600"_s);
    EXPECT_EQ(storage.substring({2, 99}), QString(QChar(0xDE00)) + u'b') << "a pair may be cut";
    // The range is cut to the text, not moved: {-4, 5} runs from -4 to 1, and of that just offset
    // 0 exists.
    EXPECT_EQ(storage.substring({-4, 5}), u"a"_s);
    EXPECT_EQ(storage.substring({9, 1}), QString());

    const quint64 revision = storage.revision();
    int reports = 0;
    QObject::connect(&storage, &TextStorage::didProcessEditing, [&] { ++reports; });
    // Edits are refused outright where queries clamp. With a length of 4, {3, 2} ends at 5, and
    // {5, 0} is out of range though it is empty; the other two have a negative start or length.
    for (const TextRange bad : {TextRange{-1, 1}, TextRange{3, 2}, TextRange{5, 0}, TextRange{0, -1}}) {
        EXPECT_FALSE(storage.replaceCharacters(bad, u"x")) << bad.location << "+" << bad.length;
        EXPECT_FALSE(storage.setAttributes(bad, {}));
    }
    EXPECT_EQ(storage.string(), u"a\U0001F600b"_s);
    EXPECT_EQ(storage.revision(), revision);
    EXPECT_EQ(reports, 0);
}

TEST(TextStorageTest, WholeTextTakenOverWithoutACopy) {
    QString loaded = u"first\r\nsecond\nthird"_s;
    loaded.detach(); // as a decoded file is: on the heap, not static
    TextStorage storage;
    // The string is passed as a QString because a QStringView does not own its data and could not
    // be shared.
    storage.replaceCharacters({0, 0}, loaded);
    EXPECT_TRUE(storage.string().isSharedWith(loaded));
    EXPECT_EQ(textmodel::lineStarts(storage), (Starts{0, 7, 14}));

    storage.replaceCharacters({5, 0}, u"!"_s);
    // The storage shared its data with loaded until this edit, so the edit has to work on data of
    // its own and leave the caller's string as it was.
    EXPECT_EQ(loaded, u"first\r\nsecond\nthird"_s);
    EXPECT_EQ(storage.string(), u"first!\r\nsecond\nthird"_s);
    EXPECT_EQ(storage.check(), QString());
}

} // namespace
