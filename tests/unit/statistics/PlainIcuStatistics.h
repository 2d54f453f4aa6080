// The reference the fast counting is checked against: ICU's iterators on the whole text, and the
// line rules exactly as stated, with no shortcut of any kind.
#pragma once

#include "statistics/StatisticsMetrics.h"
#include "statistics/DocumentStatistics.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <unicode/brkiter.h>
#include <unicode/ubrk.h>
#include <unicode/unistr.h>

namespace plainicu {

// Counts a text by walking ICU's root-locale break iterators over all of it, giving the values the
// tests expect from countStatistics. count() borrows a cached iterator from iterator(), sets it on
// the text and fills in only the requested metrics. The two iterators are kept per thread because
// they are costly to create and hold a position, so a reference must stay on its thread. PrintTo()
// and escaped() turn results and inputs into readable failure messages.
inline icu::BreakIterator &iterator(bool words) {
    static thread_local std::unique_ptr<icu::BreakIterator> characters, wordIterator;
    std::unique_ptr<icu::BreakIterator> &slot = words ? wordIterator : characters;
    if (!slot) {
        UErrorCode status = U_ZERO_ERROR;
        slot.reset(words ? icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status)
                         : icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    }
    return *slot;
}

inline DocumentStatistics count(std::u16string_view text, StatisticsMetrics metrics) {
    // A read-only alias: the reference reads the caller's text through a UnicodeString.
    const icu::UnicodeString string(false, text.data(), int32_t(text.size()));
    const bool lines = metrics & StatisticsMetric::lines;
    DocumentStatistics result;
    qint64 breaks = 0;
    if (metrics & StatisticsMetric::characters) {
        icu::BreakIterator &clusters = iterator(false);
        // The cached iterator is still set on the text of an earlier call, so this must come
        // before any walk.
        clusters.setText(string);
        qint64 characters = 0;
        for (int32_t start = clusters.first(), end = clusters.next(); end != icu::BreakIterator::DONE;
             start = end, end = clusters.next()) {
            ++characters;
            const std::u16string_view cluster = text.substr(start, end - start);
            // ICU keeps CR LF in one cluster, so "a\r\nb" gives three characters and one break,
            // while LF CR gives two breaks.
            if (cluster == u"\r" || cluster == u"\n" || cluster == u"\r\n") ++breaks;
        }
        result.characters = characters;
    } else if (lines) {
        std::string bytes;
        string.toUTF8String(bytes);
        // Bytes below 0x80 never occur inside a multi-byte UTF-8 sequence, so CR and LF can be
        // looked for byte by byte. An LF right after a CR was already counted with it.
        for (size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\r' || (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))) ++breaks;
        }
    }
    // "abc\n" has two lines, the second one empty; only an empty text has none.
    if (lines) result.lines = text.empty() ? 0 : 1 + breaks;
    if (metrics & StatisticsMetric::words) {
        qint64 words = 0;
        if (!text.empty()) {
            icu::BreakIterator &segments = iterator(true);
            segments.setText(string);
            segments.first();
            while (segments.next() != icu::BreakIterator::DONE) {
                // Segments of spaces or punctuation have a status below this limit, so "hello
                // world" has three segments but two words.
                if (segments.getRuleStatus() >= UBRK_WORD_NONE_LIMIT) ++words;
            }
        }
        result.words = words;
    }
    return result;
}

} // namespace plainicu

// Readable failures: counts as c/w/l with '-' for an absent one, texts with escapes.
inline void PrintTo(const DocumentStatistics &statistics, std::ostream *out) {
    const auto part = [](const std::optional<qint64> &value) {
        return value ? std::to_string(*value) : std::string("-");
    };
    *out << "{c " << part(statistics.characters) << ", w " << part(statistics.words) << ", l " << part(statistics.lines)
         << "}";
}

inline std::string escaped(std::u16string_view text) {
    std::string out;
    for (char16_t unit : text) {
        if (unit >= 0x20 && unit < 0x7f) {
            out.push_back(char(unit));
        } else {
            // An escape takes six characters and the terminator, so eight bytes are enough.
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", unsigned(unit));
            out += buffer;
        }
    }
    return out;
}
