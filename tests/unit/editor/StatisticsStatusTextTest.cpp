// The statistics bar's text, with English plural forms.
#include "editor/StatisticsStatusText.h"

#include "platform/core/Localization.h"

#include <gtest/gtest.h>

// Formats character, word and line counts as one line, leaving out absent counts but showing
// zeros, with a selection label in front when asked.
TEST(StatisticsStatusText, JoinsThePresentCountsWithPluralForms) {
    // The expected texts are English, so the language is set before formatting.
    Localization::install(QLocale(QLocale::English));
    const struct {
        // Filled in the order characters, words, lines; 5000000000 does not fit in 32 bits.
        DocumentStatistics counts;
        bool selection;
        const char16_t *text;
    } cases[] = {
        {{12, 3, 2}, false, u"12 characters · 3 words · 2 lines"},
        {{1, 1, 1}, false, u"1 character · 1 word · 1 line"},
        {{0, 0, 0}, false, u"0 characters · 0 words · 0 lines"},
        {{std::nullopt, 5, std::nullopt}, false, u"5 words"},
        {{4, std::nullopt, 1}, true, u"Selection · 4 characters · 1 line"},
        {{}, true, u"Selection"},
        {{}, false, u""},
        {{5000000000, std::nullopt, std::nullopt}, false, u"5000000000 characters"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StatisticsStatusText::format(c.counts, c.selection), QString::fromUtf16(c.text));
}
