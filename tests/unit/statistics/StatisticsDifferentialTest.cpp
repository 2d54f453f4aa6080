// The fast counting against plain ICU on generated texts of every kind, on every prefix and suffix
// of them, on long texts, in pieces (also counted in parallel), and on every short string over
// small alphabets.
#include "statistics/StatisticsCounter.h"
#include "unit/statistics/CountingTexts.h"
#include "unit/statistics/PlainIcuStatistics.h"

#include <gtest/gtest.h>

namespace {

using countingtexts::Kind;

QStringView view(std::u16string_view text) { return QStringView(text.data(), qsizetype(text.size())); }

// Characters with lines, lines alone (the byte scan), words alone, and each other mix.
const int allMetricSets[] = {0, 1, 2, 3, 4, 5, 6, 7};

testing::AssertionResult matchesPlainIcu(std::u16string_view text, int bits) {
    const StatisticsMetrics metrics = StatisticsMetrics::fromInt(bits);
    const auto fast = countStatistics(view(text), metrics);
    const DocumentStatistics reference = plainicu::count(text, metrics);
    if (fast && *fast == reference) return testing::AssertionSuccess();
    std::ostringstream message;
    message << "metrics " << bits << ", text \"" << escaped(text) << "\": fast ";
    if (fast)
        PrintTo(*fast, &message);
    else
        message << "none";
    message << ", plain ICU ";
    PrintTo(reference, &message);
    return testing::AssertionFailure() << message.str();
}

class StatisticsDifferentialTest : public testing::TestWithParam<Kind> {};

TEST_P(StatisticsDifferentialTest, GeneratedTextsMatchPlainIcu) {
    for (uint32_t seed = 0; seed < 12; ++seed) {
        const std::u16string text = countingtexts::generate(GetParam(), seed, 3000);
        for (int bits : allMetricSets) ASSERT_TRUE(matchesPlainIcu(text, bits)) << "seed " << seed;
    }
}

TEST_P(StatisticsDifferentialTest, EveryCutPositionMatchesPlainIcu) {
    for (uint32_t seed = 100; seed < 103; ++seed) {
        const std::u16string text = countingtexts::generate(GetParam(), seed, 200);
        for (size_t cut = 0; cut <= text.size(); ++cut) {
            const std::u16string_view whole(text);
            for (int bits : {7, 4}) {
                ASSERT_TRUE(matchesPlainIcu(whole.substr(0, cut), bits)) << "seed " << seed << " prefix " << cut;
                ASSERT_TRUE(matchesPlainIcu(whole.substr(cut), bits)) << "seed " << seed << " suffix " << cut;
            }
        }
    }
}

// Long enough to cross the block sizes of every loop and the vector counters' flush.
TEST_P(StatisticsDifferentialTest, LongTextsMatchPlainIcu) {
    const std::u16string text = countingtexts::generate(GetParam(), 7, 300'000);
    for (int bits : {7, 4, 1}) ASSERT_TRUE(matchesPlainIcu(text, bits));
}

TEST_P(StatisticsDifferentialTest, PiecesSplitAfterLineFeedsSumToTheWhole) {
    for (uint32_t seed = 200; seed < 206; ++seed) {
        const std::u16string text = countingtexts::generate(GetParam(), seed, 4000);
        countingtexts::Random random(seed);
        StatisticsCounter counter(allStatisticsMetrics, nullptr);
        size_t start = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == u'\n' && random.percent(50)) {
                ASSERT_TRUE(counter.add(view(std::u16string_view(text).substr(start, i + 1 - start))));
                start = i + 1;
            }
        }
        ASSERT_TRUE(counter.add(view(std::u16string_view(text).substr(start))));
        EXPECT_EQ(counter.result(), plainicu::count(text, allStatisticsMetrics)) << "seed " << seed;
    }
}

// The threshold lowered to nothing, so short texts go through the cut into pieces and the threads.
TEST_P(StatisticsDifferentialTest, ParallelCountsMatchPlainIcu) {
    for (uint32_t seed = 300; seed < 306; ++seed) {
        const std::u16string text = countingtexts::generate(GetParam(), seed, 4000);
        for (int pieces : {2, 5, 64}) {
            for (int bits : {7, 4, 2, 1}) {
                const StatisticsMetrics metrics = StatisticsMetrics::fromInt(bits);
                EXPECT_EQ(countStatistics(view(text), metrics, nullptr, {0, pieces}), plainicu::count(text, metrics))
                    << "seed " << seed << ", pieces " << pieces << ", metrics " << bits;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, StatisticsDifferentialTest, testing::ValuesIn(countingtexts::allKinds()),
                         [](const testing::TestParamInfo<Kind> &info) { return countingtexts::name(info.param); });

// Every string up to `maximumLength` items over `alphabet`; items may be longer than one unit.
void checkEveryString(const std::vector<std::u16string> &alphabet, int maximumLength) {
    std::vector<size_t> digits;
    for (int length = 1; length <= maximumLength; ++length) {
        digits.assign(size_t(length), 0);
        while (true) {
            std::u16string text;
            for (size_t digit : digits) text += alphabet[digit];
            ASSERT_TRUE(matchesPlainIcu(text, 7));
            ASSERT_TRUE(matchesPlainIcu(text, 4));
            size_t position = 0;
            while (position < digits.size() && ++digits[position] == alphabet.size()) digits[position++] = 0;
            if (position == digits.size()) break;
        }
    }
}

TEST(StatisticsShortStringsTest, EveryAsciiStringOverWordClassesMatchesPlainIcu) {
    checkEveryString({u"a", u"@", u"1", u"_", u".", u"'", u",", u";", u":", u"\"", u" ", u"\n", u"\r", u"-"}, 5);
}

TEST(StatisticsShortStringsTest, EveryMixedStringMatchesPlainIcu) {
    checkEveryString({u"a", u"1", u"_", u".", u" ", u"\n", u"\r", u"\u00e9", u"\u0301", u"\u4e2d", u"\u0e44", u"\u0600",
                      u"\U0001f1eb", u"\u200d", u"\U0001f600"},
                     4);
}

// A representative of each word class outside ASCII (letter, Hebrew letter, Arabic digit,
// ExtendNumLet, MidNumLet, MidLetter, marks, format), next to the ASCII ones they meet.
TEST(StatisticsShortStringsTest, EveryStringOverWordClassesOfOtherScriptsMatchesPlainIcu) {
    checkEveryString({u"\u00e9", u"\u05d0", u"\u0663", u"\u203f", u"\u2019", u"\u05f4", u"\"", u"'", u"_", u"1", u" ",
                      u"\u0301", u"\u00ad", u"\u6f22", u"\n"},
                     4);
}

// Every BMP code unit, in the places where its word class decides the count: between letters,
// digits and Hebrew letters, after '_' and a Hebrew letter's quote, before and after marks.
TEST(StatisticsShortStringsTest, EveryBmpCodeUnitInWordContextsMatchesPlainIcu) {
    const std::u16string_view contexts[] = {u"a#a",  u"1#1",   u"\u05d0#\u05d0", u"#",         u"_#",
                                            u"#_",   u"#\u0301", u"\u05d0'#",  u"a\u0301#b", u"\u05d0#\u0301 ",
                                            u" #'", u"a.#",   u"x#\n\u0301"};
    for (char32_t c = 0; c < 0x10000; ++c) {
        if (c >= 0xd800 && c < 0xe000) continue;
        for (std::u16string_view context : contexts) {
            std::u16string text(context);
            for (char16_t &unit : text) {
                if (unit == u'#') unit = char16_t(c);
            }
            const StatisticsMetrics words = StatisticsMetric::words;
            const auto fast = countStatistics(view(text), words);
            ASSERT_TRUE(fast && fast->words == plainicu::count(text, words).words) << escaped(text);
        }
    }
}

// A representative of each grapheme class: controls, marks with and without a combining class,
// spacing marks, prepended characters, Hangul jamo and syllables, a consonant and its virama, and
// the pictograph, ZWJ and regional indicator left to ICU.
TEST(StatisticsShortStringsTest, EveryStringOverGraphemeClassesMatchesPlainIcu) {
    checkEveryString({u"a", u"\r", u"\n", u"\t", u"\u0301", u"\u093f", u"\u0600", u"\u1100", u"\u1161", u"\u11a8",
                      u"\uac00", u"\uac01", u"\u0915", u"\u094d", u"\u0951", u"\u200d", u"\u00a9", u"\U0001F1EB"},
                     4);
}

// Every BMP code unit where its grapheme class decides the count: doubled, before a mark, between
// CR and LF, after a virama, between jamo, after a prepended character, and far enough from a
// character left to ICU that the count hands over on both sides of it.
TEST(StatisticsShortStringsTest, EveryBmpCodeUnitInGraphemeContextsMatchesPlainIcu) {
    const std::u16string_view contexts[] = {u"##",           u"#\u0301",       u"\r#\n",         u"\u0915\u094d#",
                                            u"\uac00#\u11a8", u"\u0600#\u0903", u"\u00a9#\u200d"};
    const std::u16string_view padding = u" and long enough a run of text after it\n";
    const StatisticsMetrics metrics = StatisticsMetrics(StatisticsMetric::characters) | StatisticsMetric::lines;
    for (char32_t c = 0; c < 0x10000; ++c) {
        if (c >= 0xd800 && c < 0xe000) continue;
        for (std::u16string_view context : contexts) {
            std::u16string text = u"text " + std::u16string(context) + std::u16string(padding);
            for (char16_t &unit : text) {
                if (unit == u'#') unit = char16_t(c);
            }
            const auto fast = countStatistics(view(text), metrics);
            ASSERT_TRUE(fast && *fast == plainicu::count(text, metrics)) << escaped(text);
        }
    }
}

// Long enough for the 64-unit blocks of the ASCII word scanner, with every class dense.
TEST(StatisticsShortStringsTest, RandomAsciiOverWordClassesMatchesPlainIcu) {
    const std::u16string_view alphabet = u"a@1_.',;:\" \n\r-Z9";
    countingtexts::Random random(42);
    for (int run = 0; run < 3000; ++run) {
        std::u16string text(64 + random.below(200), u' ');
        for (char16_t &unit : text) unit = alphabet[random.below(uint32_t(alphabet.size()))];
        ASSERT_TRUE(matchesPlainIcu(text, 1)) << "run " << run;
    }
}

} // namespace
