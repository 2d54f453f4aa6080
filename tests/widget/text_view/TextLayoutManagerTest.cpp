// Lazy line layout: fragments, the extra fragment, rect queries, estimates, long lines and edits.
#include "platform/text/view/TextLayoutManager.h"
#include "platform/text/core/TextStorage.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// Checks line layout by comparing row ranges, rectangles and heights with values worked out from
// the text. The constructor fills the storage before the layout is attached, and the tests then
// query the layout or edit the storage, which the layout has to follow. The storage is declared
// first and so destroyed last, which matters because the layout is given its address. Several
// tests also expect an empty string from check(), so a non-empty result fails them with its own
// text as the message.
struct Fixture {
    TextStorage storage;
    TextLayoutManager layout;

    explicit Fixture(const QString &text, qreal width = 2000) {
        storage.replaceCharacters({0, 0}, text);
        TextContainer container;
        container.width = width;
        container.lineFragmentPadding = 0;
        layout.setTextContainer(container);
        layout.setTextStorage(&storage);
    }

    QList<TextRange> fragmentRanges() {
        QList<TextRange> ranges;
        // The rectangle is far taller than any text used here, so asking for its fragments makes
        // the layout work out the rows down to the end.
        for (const LineFragment &fragment : layout.lineFragmentsForRect(QRectF(0, 0, 10, 1e9)))
            ranges.append(fragment.characterRange);
        return ranges;
    }
};

struct FragmentCase {
    QString text;
    QList<TextRange> fragments;
    bool hasExtra;
    int extraRow; // row index of the extra fragment
};

class LineFragments : public ::testing::TestWithParam<FragmentCase> {};

TEST_P(LineFragments, MatchLogicalLinesAndTheExtraFragment) {
    const FragmentCase &c = GetParam();
    Fixture f(c.text);
    EXPECT_EQ(f.fragmentRanges(), c.fragments);
    // A null rectangle is how the layout says there is no extra fragment; otherwise its top must
    // lie below extraRow full rows, so "abc\n" has it one row down.
    const QRectF extra = f.layout.extraLineFragmentRect();
    EXPECT_EQ(!extra.isNull(), c.hasExtra);
    if (c.hasExtra) {
        const qreal row = f.layout.defaultLineHeight();
        EXPECT_NEAR(extra.top(), c.extraRow * row, 1.0);
        EXPECT_GT(extra.height(), 0);
    }
    EXPECT_EQ(f.layout.check(), QString());
}

// Ranges count UTF-16 units and include the line break. "a\r\nb\rc\n" gives {0, 3}, {3, 2} and {5,
// 2}, then an extra fragment at row 3. In "x\n\rb" the LF and CR are two breaks, not a pair, so
// the CR makes a row of its own at {2, 1}. The emoji takes two units, which with CR LF makes {0,
// 4}.
INSTANTIATE_TEST_SUITE_P(
    Texts, LineFragments,
    ::testing::Values(FragmentCase{QString(), {}, true, 0}, FragmentCase{QStringLiteral("abc"), {{0, 3}}, false, 0},
                      FragmentCase{QStringLiteral("abc\n"), {{0, 4}}, true, 1},
                      FragmentCase{QStringLiteral("a\r\nb\rc\n"), {{0, 3}, {3, 2}, {5, 2}}, true, 3},
                      FragmentCase{QStringLiteral("\n\n"), {{0, 1}, {1, 1}}, true, 2},
                      FragmentCase{QStringLiteral("x\n\rb"), {{0, 2}, {2, 1}, {3, 1}}, false, 0},
                      FragmentCase{QStringLiteral("\U0001F600\r\n"), {{0, 4}}, true, 1}));

TEST(TextLayoutManager, WrapsALongLineIntoContiguousRows) {
    Fixture f(QStringLiteral("word ").repeated(200) + QStringLiteral("\nnext"), 300);
    const QList<TextRange> ranges = f.fragmentRanges();
    // Stops the test here if the text did not wrap, because ranges[1] is read below.
    ASSERT_GT(ranges.size(), 3);
    qsizetype expected = 0;
    for (const TextRange &range : ranges) {
        EXPECT_EQ(range.location, expected);
        expected = range.end();
    }
    EXPECT_EQ(expected, f.storage.length());
    // 200 times 5 units fill 0 to 999 and the LF sits at 1000, so "next" starts at 1001.
    EXPECT_EQ(ranges.last(), (TextRange{1001, 4}));
    // Only the first row of the long line starts a logical line.
    EXPECT_EQ(f.storage.lineForOffset(ranges[1].location), 0);
    EXPECT_NE(f.storage.lineStart(0), ranges[1].location);
}

TEST(TextLayoutManager, CharacterRangeForAVisibleRect) {
    QString text;
    for (int i = 0; i < 1000; ++i) text += QStringLiteral("line %1\n").arg(i);
    Fixture f(text);
    const qreal row = f.layout.defaultLineHeight();
    const TextRange range = f.layout.characterRangeForRect(QRectF(0, 10 * row + 1, 100, 10 * row - 2));
    EXPECT_EQ(range.location, f.storage.lineStart(10));
    EXPECT_EQ(range.end(), f.storage.lineStart(20));
    // Below the text there is nothing; the empty last line has no characters.
    EXPECT_EQ(f.layout.characterRangeForRect(QRectF(0, 5000 * row, 100, row)), (TextRange{f.storage.length(), 0}));
    EXPECT_EQ(f.layout.check(), QString());
}

TEST(TextLayoutManager, EstimatesUnlaidLinesAndKeepsTheCacheSmall) {
    QString text;
    for (int i = 0; i < 20000; ++i) text += QStringLiteral("short line\n");
    Fixture f(text);
    f.layout.setCacheLimit(50);
    const qreal row = f.layout.defaultLineHeight();
    // 20000 breaks make 20001 lines, counting the empty last one. The height has to come from
    // estimates, since the next check finds no line laid out.
    EXPECT_NEAR(f.layout.usedHeight(), 20001 * row, 20001 * row * 0.01);
    EXPECT_EQ(f.layout.cachedLayoutCount(), 0);
    for (int y = 0; y < 20000; y += 997) f.layout.ensureLayoutForRect(QRectF(0, y * row, 100, 20 * row));
    // The cache may overshoot its limit by a quarter and one line: 50 + 12 + 1 = 63.
    EXPECT_LE(f.layout.cachedLayoutCount(), 50 + 50 / 4 + 1);
    EXPECT_TRUE(f.layout.isLineLaidOut(19945));
    EXPECT_FALSE(f.layout.isLineLaidOut(5));
    EXPECT_EQ(f.layout.check(), QString());
}

TEST(TextLayoutManager, CorrectsEstimatesWhenLaidOut) {
    // A narrow container: every estimate of these lines is off until they are laid out.
    QString text;
    for (int i = 0; i < 50; ++i) text += QStringLiteral("iiiiiiiiii WWWWWWWWWW mmmm\n");
    Fixture f(text, 120);
    f.layout.ensureLayoutForRect(QRectF(0, 0, 120, 1e7));
    const qreal laidOut = f.layout.usedHeight();
    Fixture fresh(text, 120);
    for (int line = 0; line < 51; ++line)
        fresh.layout.ensureLayoutForCharacterRange({fresh.storage.lineStart(line), 0});
    EXPECT_DOUBLE_EQ(fresh.layout.usedHeight(), laidOut);
    EXPECT_EQ(f.layout.lineAtY(f.layout.lineTop(25) + 1), 25);
}

TEST(TextLayoutManager, HitTestingAndCaretsAgree) {
    Fixture f(QStringLiteral("alpha beta\ngamma \U0001F600 delta\r\n\nend"), 2000);
    // The offsets sit on both sides of the breaks and of the emoji at 17, plus the empty line at
    // 27 and the text's end at 31. 18 and 26 are left out because they fall inside the surrogate
    // pair and the CR LF.
    for (qsizetype offset : {0, 3, 10, 11, 17, 19, 25, 27, 28, 31}) {
        const QRectF caret = f.layout.caretRect(offset);
        EXPECT_EQ(f.layout.characterIndexForPoint(caret.center()), offset) << offset;
    }
    // Points above and below the text go to its two ends instead of failing.
    EXPECT_EQ(f.layout.characterIndexForPoint(QPointF(5, -10)), 0);
    EXPECT_EQ(f.layout.characterIndexForPoint(QPointF(5, 1e6)), f.storage.length());
}

TEST(TextLayoutManager, FollowsRandomEditsIncludingLineBreaks) {
    Fixture f(QStringLiteral("start\r\nof the text\rhere\n"), 200);
    // The fixed seed repeats the same edits on each run, so a reported step number can be reached
    // again.
    QRandomGenerator random(20261216);
    const QString pieces[] = {QStringLiteral("a"),
                              QStringLiteral("\n"),
                              QStringLiteral("\r"),
                              QStringLiteral("\r\n"),
                              QStringLiteral("word "),
                              QStringLiteral("\U0001F600"),
                              QStringLiteral("long ").repeated(900)};
    for (int step = 0; step < 400; ++step) {
        const qsizetype length = f.storage.length();
        // Any unit offset may be chosen, so edits also land inside CR LF and surrogate pairs, and
        // can join a CR and an LF that were apart.
        const qsizetype at = random.bounded(int(length + 1));
        const qsizetype removed =
            random.bounded(3) == 0 ? random.bounded(int(std::min<qsizetype>(length - at, 40) + 1)) : 0;
        // The last piece is 4500 units long and wraps into many rows at this width, which mixes
        // long lines with short ones.
        const QString &piece = pieces[random.bounded(int(std::size(pieces)))];
        f.storage.replaceCharacters({at, removed}, random.bounded(4) == 0 ? QString() : piece);
        // Laying out on every third step leaves some lines measured and others estimated when the
        // next edits arrive.
        if (step % 3 == 0) {
            // The maximum keeps the random bound positive even if the height were to round down to
            // nothing.
            const qreal y = random.bounded(int(std::max<qreal>(f.layout.usedHeight(), 1)));
            f.layout.ensureLayoutForRect(QRectF(0, y, 200, 300));
        }
        ASSERT_EQ(f.layout.check(), QString()) << "step " << step;
    }
    // Laid out in full, the rows cover the text without gaps, and the height is theirs.
    qsizetype expected = 0;
    qreal bottom = 0;
    for (const LineFragment &fragment : f.layout.lineFragmentsForRect(QRectF(0, 0, 200, 1e9))) {
        ASSERT_EQ(fragment.characterRange.location, expected);
        EXPECT_NEAR(fragment.rect.top(), bottom, 0.1);
        expected = fragment.characterRange.end();
        bottom = fragment.rect.bottom();
    }
    EXPECT_EQ(expected, f.storage.length());
    const QRectF extra = f.layout.extraLineFragmentRect();
    // When the text is empty or ends in a break, the extra fragment is the lowest thing laid out,
    // so the height reaches its bottom and not that of the last row.
    EXPECT_NEAR(f.layout.usedHeight(), extra.isNull() ? bottom : extra.bottom(), 0.1);
}

TEST(TextLayoutManager, LaysOutAHugeLineOnlyWhereAsked) {
    QString line(10 * 1000 * 1000, u'x');
    // A space every 97 units gives the line places to wrap.
    for (qsizetype i = 100; i < line.size(); i += 97) line[i] = u' ';
    Fixture f(line + QStringLiteral("\nafter"), 600);
    f.layout.ensureLayoutForRect(QRectF(0, 0, 600, 400));
    // The line counts as laid out only when it is complete, so showing its top must leave this
    // false.
    EXPECT_FALSE(f.layout.isLineLaidOut(0));
    const QRectF end = f.layout.caretRect(f.storage.lineRange(0, false).end());
    EXPECT_GT(end.top(), 10000);
    // Typing in the middle re-lays one block, not the line.
    f.storage.replaceCharacters({5000000, 0}, QStringLiteral("typed"));
    EXPECT_EQ(f.layout.check(), QString());
    // The offset falls within the inserted word, between "typ" and "ed", so it tests rows that the
    // edit has just changed.
    const QRectF middle = f.layout.caretRect(5000003);
    EXPECT_EQ(f.layout.characterIndexForPoint(middle.center()), 5000003);
    EXPECT_FALSE(f.layout.isLineLaidOut(0));
}

TEST(TextLayoutManager, ShowsAPreeditWithoutChangingTheStorage) {
    Fixture f(QStringLiteral("ab\ncd"));
    const qreal before = f.layout.caretRect(1).x();
    Preedit preedit;
    preedit.offset = 1;
    preedit.text = QStringLiteral("XYZ");
    preedit.cursor = 3;
    f.layout.setPreedit(preedit);
    // The preedit's cursor is 3, behind "XYZ", so the caret for offset 1 moves right by their
    // width although the offset itself stays the same. "b" is pushed along too, which keeps offset
    // 2 further right.
    EXPECT_GT(f.layout.caretRect(1).x(), before);
    EXPECT_GT(f.layout.caretRect(2).x(), f.layout.caretRect(1).x());
    EXPECT_EQ(f.storage.string(), QStringLiteral("ab\ncd"));
    f.layout.setPreedit({});
    EXPECT_DOUBLE_EQ(f.layout.caretRect(1).x(), before);
}

} // namespace
