// What countStatistics answers: the meaning of characters, words and lines, the requested metrics
// only, cancellation, and counting a long text in pieces, one after another or on several threads.
#include "statistics/LineBreakPieces.h"
#include "statistics/StatisticsCancellationToken.h"
#include "statistics/StatisticsCounter.h"
#include "unit/statistics/PlainIcuStatistics.h"

#include <gtest/gtest.h>

namespace {

QStringView view(std::u16string_view text) { return QStringView(text.data(), qsizetype(text.size())); }

DocumentStatistics countAll(std::u16string_view text) {
    const auto result = countStatistics(view(text), allStatisticsMetrics);
    EXPECT_TRUE(result.has_value());
    return result.value_or(DocumentStatistics{});
}

struct Case {
    std::u16string_view text;
    qint64 characters;
    qint64 words;
    qint64 lines;
};

TEST(StatisticsCounterTest, CountsCharactersWordsAndLines) {
    const Case cases[] = {
        {u"", 0, 0, 0},
        {u"abc", 3, 1, 1},
        {u"abc\n", 4, 1, 2},
        {u"\n", 1, 0, 2},
        {u"\r\n", 1, 0, 2}, // CR LF: one break, one character
        {u"\n\r", 2, 0, 3}, // LF CR: two of each
        {u"\r", 1, 0, 2},
        {u"a\r\rb", 4, 2, 3},
        {u"e\u0301", 1, 1, 1}, // a combining accent joins its letter
        {u"🇫🇷", 1, 0, 1},      // a flag is one character
        {u"🇫🇷🇩", 2, 0, 1},
        {u"👍🏽 👨‍👩‍👧", 3, 0, 1},
        {u"a\u2028b\u2029c\u0085d\vf\fg", 11, 6, 1}, // only CR and LF break lines
        {u"hello world", 11, 2, 1},
        {u"  spaced   out  ", 16, 2, 1},
        {u"日本語のテキスト", 8, 3, 1}, // 日本語 | の | テキスト
        {u"ภาษาไทย", 7, 2, 1},
        {u"𝒜𝒷", 2, 1, 1}, // outside the BMP: two code units each
        // Marks, Hangul jamo, prepended characters and conjuncts join the units around them.
        {u"\u1100\u1161\u11a8 \uac00\u11a8", 3, 3, 1}, // ICU parts the syllable and the jamo as words
        {u"\u0600a", 1, 1, 1},
        {u"\u0915\u093f \u0915\u094d\u0937 \u0915\u094d\u0951\u0937", 5, 3, 1},
        {u"\t\u0301", 2, 0, 1}, // a control takes no mark
        {u"\r\u0301\n", 3, 0, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(escaped(c.text));
        const DocumentStatistics expected{c.characters, c.words, c.lines};
        EXPECT_EQ(countAll(c.text), expected);
        EXPECT_EQ(countAll(c.text), plainicu::count(c.text, allStatisticsMetrics));
    }
}

TEST(StatisticsCounterTest, WordsFollowIcuRootRules) {
    const struct {
        std::u16string_view text;
        qint64 words;
    } cases[] = {
        {u"a.b", 1},     {u"can't", 1},      {u"3.14", 1},
        {u"1,000", 1},   {u"a_b", 1},        {u"foo@bar.com", 1},
        {u"@", 1},       {u"__", 1},         {u"_", 0},
        {u"a:b", 2},     {u"e-mail", 2},     {u"a.é", 1},
        {u"a_.b", 2},    {u"a;b", 2},        {u"1;2", 1},
        {u"a.1", 2},     {u"a1.2", 1},       {u"_._", 0},
        {u"\"a\"", 1},   {u"a..b", 2},       {u"x _ y", 2},
        {u"a.b.c.d", 1}, {u"end. Start", 2}, {u"1.a", 2},
        {u"a'b'c", 1},   {u"'tis", 1},       {u"e\u0301t\u00e9", 1},
        // Letters of other scripts, marks and format characters, counted without ICU's iterator.
        {u"\u03bb\u03cc\u03b3\u03bf\u03c2 \u043c\u0438\u0440", 2}, // Greek and Cyrillic words
        {u"l\u00b7l", 1},                                           // MIDDLE DOT is MidLetter
        {u"\u043e\u2019\u043a", 1},                                    // the typographic apostrophe joins
        {u"\u0661\u066b\u0662", 1},                                    // Arabic decimal separator
        {u"a\u00adb", 1},                                           // a soft hyphen belongs to its letter
        {u"\u0301a", 1},                                            // a mark at the start is no word
        {u"x\uff1ay", 2},                                           // nor is a full-width colon MidLetter
        {u"\u05e6\u05d4\"\u05dc", 1},                                  // '"' joins Hebrew letters
        {u"a\"b", 2},                                               // ... and no others
        {u"\u05d0'", 1},                                            // a Hebrew letter takes a quote
        // ICU takes the status of the rules matching at a chain's end: after '_' or a Hebrew
        // letter's quote, a mark leaves no rule that makes the chain a word.
        {u"a_\u0301", 0},
        {u"a_\u0301b", 1},
        {u"1_\u00ad ", 0},
        {u"\u05d0'\u0301", 0},
        {u"\u05d0'\u05b0\u05d1", 1},
        {u"\u05d0'\u03011", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(escaped(c.text));
        const auto result = countStatistics(view(c.text), StatisticsMetric::words);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->words, c.words);
        EXPECT_EQ(result->words, plainicu::count(c.text, StatisticsMetric::words).words);
    }
}

TEST(StatisticsCounterTest, OnlyRequestedMetricsArePresent) {
    const std::u16string_view text = u"one two\r\nthree é\u0301";
    for (int bits = 0; bits <= 7; ++bits) {
        const StatisticsMetrics metrics = StatisticsMetrics::fromInt(bits);
        SCOPED_TRACE(bits);
        const auto result = countStatistics(view(text), metrics);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->metrics(), metrics);
        EXPECT_EQ(*result, plainicu::count(text, metrics));
    }
    // Bits outside the three metrics are ignored.
    const auto result = countStatistics(view(text), StatisticsMetrics::fromInt(0xff));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->metrics(), allStatisticsMetrics);
}

TEST(StatisticsCounterTest, CancelledTokenGivesNothingForEveryMetric) {
    StatisticsCancellationToken token;
    token.cancel();
    for (int bits = 0; bits <= 7; ++bits) {
        SCOPED_TRACE(bits);
        EXPECT_FALSE(countStatistics(view(u"some text\n"), StatisticsMetrics::fromInt(bits), &token));
        EXPECT_FALSE(countStatistics(view(u""), StatisticsMetrics::fromInt(bits), &token));
    }
    StatisticsCancellationToken fresh;
    EXPECT_TRUE(countStatistics(view(u"some text\n"), allStatisticsMetrics, &fresh));
}

// The token is read at coarse steps only: about once per 1,024 characters, per 1,024 code units
// of the line scan, and per 256 words, plus a few reads between the steps.
TEST(StatisticsCounterTest, ReadsTokenAtCoarseSteps) {
    std::u16string text;
    for (int i = 0; i < 10'000; ++i) text += i % 7 == 6 ? u"word\n" : u"word "; // 50,000 units, 10,000 words, ASCII
    std::u16string mixed;
    for (int i = 0; i < 10'000; ++i) mixed += i % 7 == 6 ? u"wörd\n" : u"wörd "; // the same through ICU

    const struct {
        std::u16string_view text;
        StatisticsMetrics metrics;
        qint64 steps;
    } cases[] = {
        {text, StatisticsMetric::characters, 50'000 / 1024}, {mixed, StatisticsMetric::characters, 50'000 / 1024},
        {text, StatisticsMetric::lines, 50'000 / 1024},      {text, StatisticsMetric::words, 10'000 / 256},
        {mixed, StatisticsMetric::words, 10'000 / 256},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.metrics.toInt());
        StatisticsCancellationToken token;
        ASSERT_TRUE(countStatistics(view(c.text), c.metrics, &token));
        EXPECT_GE(token.reads(), c.steps);
        EXPECT_LE(token.reads(), c.steps + 6);
    }
}

TEST(StatisticsCounterTest, CancellationDuringCountStopsIt) {
    std::u16string text;
    for (int i = 0; i < 20'000; ++i) text += i % 3 ? u"word " : u"mot\u00e9\n";
    for (StatisticsMetrics metrics :
         {StatisticsMetrics(StatisticsMetric::characters), StatisticsMetrics(StatisticsMetric::lines),
          StatisticsMetrics(StatisticsMetric::words), allStatisticsMetrics}) {
        StatisticsCancellationToken counted;
        ASSERT_TRUE(countStatistics(view(text), metrics, &counted));
        for (qint64 read : {qint64(2), counted.reads() / 2, counted.reads()}) {
            SCOPED_TRACE(testing::Message() << metrics.toInt() << " cancelled at read " << read);
            StatisticsCancellationToken token;
            token.cancelAtRead(read);
            EXPECT_FALSE(countStatistics(view(text), metrics, &token));
            // Nothing was read after the cancellation was seen, except the final answer's check.
            EXPECT_LE(token.reads(), read + 1);
        }
    }
}

TEST(StatisticsCounterTest, PiecesEndingWithLineFeedSumToTheWhole) {
    const std::u16string_view pieces[] = {u"first line, «cités» and 東京\n",
                                          u"\u0301mark after the break\n",
                                          u"\n",
                                          u"",
                                          u"🇫🇷\n",
                                          u"\r\n",
                                          u"last ภาษาไทย line"};
    std::u16string whole;
    StatisticsCounter counter(allStatisticsMetrics, nullptr);
    for (std::u16string_view piece : pieces) {
        whole += piece;
        ASSERT_TRUE(counter.add(view(piece)));
    }
    EXPECT_EQ(counter.result(), countStatistics(view(whole), allStatisticsMetrics));
    EXPECT_EQ(counter.result(), plainicu::count(whole, allStatisticsMetrics));
}

// Cut after a line break that nothing continues: never between CR and LF, never inside a line.
TEST(StatisticsCounterTest, SplitsOnlyAfterLineBreaks) {
    const struct {
        std::u16string_view text;
        int pieces;
        std::vector<std::u16string_view> expected;
    } cases[] = {
        {u"", 4, {}},
        {u"one long line without a break", 4, {u"one long line without a break"}},
        {u"ab\ncd\nef\ngh\n", 4, {u"ab\ncd\n", u"ef\n", u"gh\n"}},
        {u"ab\r\ncd\r\nef", 2, {u"ab\r\ncd\r\n", u"ef"}},
        {u"abc\r\ndef", 2, {u"abc\r\n", u"def"}}, // the middle falls on the LF of CR LF
        {u"abcd\r\nef", 2, {u"abcd\r\n", u"ef"}}, // ... and between CR and LF
        {u"ab\rcd\ref", 3, {u"ab\r", u"cd\r", u"ef"}},
        {u"a\nbcdefghijklmnop", 4, {u"a\nbcdefghijklmnop"}}, // nothing to cut after the middle
        {u"abcdefghijklmn\nop", 4, {u"abcdefghijklmn\n", u"op"}},
        {u"line\n", 2, {u"line\n"}},
        {u"a\nb\n", 1, {u"a\nb\n"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(escaped(c.text));
        const QList<QStringView> pieces = splitAtLineBreaks(view(c.text), c.pieces);
        ASSERT_EQ(pieces.size(), qsizetype(c.expected.size()));
        for (qsizetype i = 0; i < pieces.size(); ++i)
            EXPECT_EQ(pieces[i], view(c.expected[size_t(i)])) << "piece " << i;
    }
}

std::u16string manyLines(int count) {
    std::u16string text;
    for (int i = 0; i < count; ++i)
        text += i % 3 == 0 ? u"mot\u00e9 東京 word\r\n" : i % 3 == 1 ? u"ภาษาไทย 🇫🇷 x\n" : u"\u0301solo\r";
    return text;
}

TEST(StatisticsCounterTest, ParallelCountEqualsTheSerialOne) {
    const std::u16string text = manyLines(3000);
    for (int bits = 0; bits <= 7; ++bits) {
        const StatisticsMetrics metrics = StatisticsMetrics::fromInt(bits);
        const auto serial = countStatistics(view(text), metrics);
        for (int pieces : {2, 3, 16}) {
            SCOPED_TRACE(testing::Message() << "metrics " << bits << ", pieces " << pieces);
            EXPECT_EQ(countStatistics(view(text), metrics, nullptr, {0, pieces}), serial);
            // Below the threshold the same counts come from one thread.
            EXPECT_EQ(countStatistics(view(text), metrics, nullptr, {qsizetype(text.size()) + 1, pieces}), serial);
        }
    }
    // Pieces counted in parallel, after and before one counted serially, add up alike.
    StatisticsCounter counter(allStatisticsMetrics, nullptr);
    ASSERT_TRUE(counter.add(view(u"first\n")));
    ASSERT_TRUE(counter.addInParallel(view(text), {0, 4}));
    ASSERT_TRUE(counter.add(view(u"\u0301last")));
    EXPECT_EQ(counter.result(), countAll(u"first\n" + text + u"\u0301last"));
}

// Every piece reads the token, so a cancellation at any point stops the whole count.
TEST(StatisticsCounterTest, CancellationStopsAParallelCount) {
    const std::u16string text = manyLines(6000);
    const StatisticsParallelism parallelism{0, 4};
    for (StatisticsMetrics metrics :
         {StatisticsMetrics(StatisticsMetric::characters), StatisticsMetrics(StatisticsMetric::lines),
          StatisticsMetrics(StatisticsMetric::words), allStatisticsMetrics}) {
        StatisticsCancellationToken counted;
        ASSERT_TRUE(countStatistics(view(text), metrics, &counted, parallelism));
        for (qint64 read : {qint64(1), qint64(2), counted.reads() / 2, counted.reads() - 1, counted.reads()}) {
            SCOPED_TRACE(testing::Message() << metrics.toInt() << " cancelled at read " << read);
            StatisticsCancellationToken token;
            token.cancelAtRead(read);
            EXPECT_FALSE(countStatistics(view(text), metrics, &token, parallelism));
        }
        StatisticsCancellationToken cancelled;
        cancelled.cancel();
        EXPECT_FALSE(countStatistics(view(text), metrics, &cancelled, parallelism));
    }
}

} // namespace
