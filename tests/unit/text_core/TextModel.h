// Reference answers for the text-storage tests, computed the slow and obvious way.
#pragma once

#include "platform/text/core/TextStorage.h"

#include <QString>
#include <random>
#include <vector>

namespace textmodel {

inline std::vector<qsizetype> lineStarts(const QString &text) {
    std::vector<qsizetype> starts{0};
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\n' || (c == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n'))) starts.push_back(i + 1);
    }
    return starts;
}

inline std::vector<qsizetype> lineStarts(const TextStorage &storage) {
    std::vector<qsizetype> starts;
    for (qsizetype line = 0; line < storage.lineCount(); ++line) starts.push_back(storage.lineStart(line));
    return starts;
}

// Short random text rich in line breaks, with a character outside the BMP (a surrogate pair).
inline QString randomText(std::mt19937 &rng, qsizetype maxLength) {
    using namespace Qt::StringLiterals;
    static const QString pieces[] = {u"a"_s,    u"b"_s,          u"\r"_s,     u"\n"_s,
                                     u"\r\n"_s, u"\U0001F600"_s, u"\u00E9"_s, u"\u2028"_s};
    std::uniform_int_distribution<qsizetype> lengthDist(0, maxLength);
    std::uniform_int_distribution<int> pieceDist(0, int(std::size(pieces)) - 1);
    const qsizetype target = lengthDist(rng);
    QString text;
    while (text.size() < target) text += pieces[pieceDist(rng)];
    return text;
}

} // namespace textmodel
