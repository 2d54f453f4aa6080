// The counting fuzz target: turns bytes into a text and checks the fast counting against plain ICU,
// whole, in pieces split after line feeds, and counted in parallel. Shared by the libFuzzer entry
// point and the bounded random test that ctest runs.
#pragma once

#include "statistics/StatisticsCounter.h"
#include "unit/statistics/CountingTexts.h"
#include "unit/statistics/PlainIcuStatistics.h"

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace countingfuzz {

inline const std::vector<std::u16string> &palette() {
    static const std::vector<std::u16string> items = [] {
        std::vector<std::u16string> items{u"word ",
                                          u"the ",
                                          u"a.b",
                                          u"can't ",
                                          u"1,000",
                                          u"3.14",
                                          u"x_y",
                                          u"_",
                                          u"@",
                                          u"e-mail",
                                          u"a:b",
                                          u"\r\n",
                                          u"\r",
                                          u"\n",
                                          u" ",
                                          u"  ",
                                          u"\t",
                                          u"caf\u00e9",
                                          u"\u6f22\u5b57",
                                          u"\u0e20\u0e32\u0e29\u0e32",
                                          u"\U0001f44d\U0001f3fd",
                                          u"\U0001f1eb\U0001f1f7",
                                          u"\U0001f468\u200d\U0001f469",
                                          u"1\ufe0f\u20e3",
                                          u"\u05e6\u05d4\"\u05dc",
                                          u"\u0915\u094d\u0937",
                                          u"\u03bb\u03cc\u03b3\u03bf\u03c2",
                                          u"\u043c\u0438\u0440",
                                          u"\u05d0'",
                                          u"\u05d0\"",
                                          u"\u2019",
                                          u"\u00b7",
                                          u"\u203f",
                                          u"\u0663\u066b",
                                          u"\u05b0",
                                          u"\ufeff"};
        for (char32_t c : countingtexts::detail::soup()) {
            std::u16string item;
            countingtexts::appendCodePoint(item, c);
            items.push_back(item);
        }
        return items;
    }();
    return items;
}

// Most bytes pick a palette item; 0xe0-0xef take the next two bytes as a raw UTF-16 code unit
// (lone surrogates included); 0xf0-0xff repeat the last item up to 121 times, for long runs.
inline std::u16string textFromBytes(const uint8_t *data, size_t size) {
    std::u16string text;
    std::u16string last;
    for (size_t i = 0; i < size; ++i) {
        const uint8_t byte = data[i];
        if (byte < 0xe0) {
            last = palette()[byte % palette().size()];
            text += last;
        } else if (byte < 0xf0) {
            if (i + 2 >= size) break;
            last = std::u16string(1, char16_t(data[i + 1] << 8 | data[i + 2]));
            text += last;
            i += 2;
        } else {
            for (int n = (byte & 0x0f) * 8 + 1; n > 0; --n) text += last;
        }
    }
    return text;
}

// Empty when the fast counting agrees with plain ICU; otherwise what differs.
inline std::string check(const uint8_t *data, size_t size) {
    const std::u16string text = textFromBytes(data, size);
    const QStringView view(text.data(), qsizetype(text.size()));
    std::ostringstream failure;
    for (int bits : {7, 4, 1, 2}) {
        const StatisticsMetrics metrics = StatisticsMetrics::fromInt(bits);
        const auto fast = countStatistics(view, metrics);
        const DocumentStatistics reference = plainicu::count(text, metrics);
        if (!fast || !(*fast == reference)) {
            failure << "metrics " << bits << ": fast ";
            if (fast) PrintTo(*fast, &failure);
            failure << ", plain ICU ";
            PrintTo(reference, &failure);
            failure << ", text \"" << escaped(text) << "\"";
            return failure.str();
        }
    }
    StatisticsCounter pieces(allStatisticsMetrics, nullptr);
    qsizetype start = 0;
    for (qsizetype i = 0; i < view.size(); ++i) {
        if (view[i] == u'\n' && (i + start) % 3 != 0) {
            pieces.add(view.sliced(start, i + 1 - start));
            start = i + 1;
        }
    }
    pieces.add(view.sliced(start));
    const DocumentStatistics whole = plainicu::count(text, allStatisticsMetrics);
    if (!(pieces.result() == whole)) return "pieces split after line feeds differ, text \"" + escaped(text) + "\"";
    // The parallel count with its threshold lowered to nothing, cut at every few line breaks.
    const int parallelPieces = 2 + int(size % 9);
    if (!(countStatistics(view, allStatisticsMetrics, nullptr, {0, parallelPieces}) == whole))
        return "parallel count in " + std::to_string(parallelPieces) + " pieces differs, text \"" + escaped(text) +
               "\"";
    return {};
}

} // namespace countingfuzz
