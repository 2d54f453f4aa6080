// Attribute runs: which attributes new characters take, and setting or adding over ranges.
#include "platform/text/core/AttributeRuns.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const TextAttributes kRed{std::nullopt, QColor(Qt::red)};
const TextAttributes kBlue{std::nullopt, QColor(Qt::blue)};

// "3R 2B": run lengths with R, B, F (font only), RF (red with font) or - (none).
QString describe(const AttributeRuns &runs) {
    QStringList parts;
    for (const AttributeRun &run : runs.runs({0, runs.length()})) {
        QString name;
        if (run.attributes.foregroundColor == QColor(Qt::red)) name += u'R';
        if (run.attributes.foregroundColor == QColor(Qt::blue)) name += u'B';
        if (run.attributes.font) name += u'F';
        parts << QString::number(run.range.length) + (name.isEmpty() ? u"-"_s : name);
    }
    return parts.join(u' ');
}

AttributeRuns redThenBlue() {
    AttributeRuns runs;
    runs.replace(0, 0, 6);
    runs.set({0, 3}, kRed);
    runs.set({3, 3}, kBlue);
    return runs;
}

TEST(AttributeRunsTest, NewCharactersTakeTheAttributesOfTheirNeighbour) {
    const struct {
        qsizetype from, removed, inserted;
        QString expected;
    } cases[] = {
        {3, 0, 2, u"5R 3B"_s}, // insertion: the character before
        {0, 0, 2, u"5R 3B"_s}, // at the start: the character after
        {6, 0, 1, u"3R 4B"_s}, // at the end: the character before
        {3, 2, 1, u"3R 2B"_s}, // replacement: the first replaced character
        {2, 2, 3, u"5R 2B"_s}, // replacement across runs: still the first replaced
        {0, 6, 2, u"2R"_s},    {0, 6, 0, u""_s}, {1, 4, 0, u"1R 1B"_s},
    };
    for (const auto &c : cases) {
        AttributeRuns runs = redThenBlue();
        runs.replace(c.from, c.removed, c.inserted);
        EXPECT_EQ(describe(runs), c.expected) << c.from << " " << c.removed << " " << c.inserted;
        EXPECT_EQ(runs.check(), QString());
    }
}

TEST(AttributeRunsTest, SetAndAddSplitAndMergeRuns) {
    AttributeRuns runs = redThenBlue();
    runs.set({2, 2}, kRed);
    EXPECT_EQ(describe(runs), u"4R 2B"_s);
    runs.add({1, 4}, TextAttributes{QFont(u"Monospace"_s), std::nullopt});
    EXPECT_EQ(describe(runs), u"1R 3RF 1BF 1B"_s);
    runs.add({0, 1}, TextAttributes{QFont(u"Monospace"_s), std::nullopt});
    EXPECT_EQ(describe(runs), u"4RF 1BF 1B"_s);
    runs.set({0, 6}, {});
    EXPECT_EQ(describe(runs), u"6-"_s);
    EXPECT_EQ(runs.check(), QString());
}

TEST(AttributeRunsTest, AttributesAtAnOffsetWithTheirWholeRun) {
    const AttributeRuns runs = redThenBlue();
    TextRange effective;
    EXPECT_EQ(runs.at(4, &effective), kBlue);
    EXPECT_EQ(effective, (TextRange{3, 3}));
    EXPECT_EQ(runs.at(0, &effective), kRed);
    EXPECT_EQ(effective, (TextRange{0, 3}));
    const QList<AttributeRun> clipped = runs.runs({2, 2});
    ASSERT_EQ(clipped.size(), 2);
    EXPECT_EQ(clipped[0], (AttributeRun{{0, 1}, kRed}));
    EXPECT_EQ(clipped[1], (AttributeRun{{1, 1}, kBlue}));
}

TEST(AttributeRunsTest, TextWithoutRunsGetsEmptyAttributes) {
    AttributeRuns runs;
    runs.replace(0, 0, 4);
    EXPECT_EQ(describe(runs), u"4-"_s);
}

} // namespace
