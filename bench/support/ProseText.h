// Generated prose for the benchmarks, the same text for the same seed.
#pragma once

#include <QByteArray>
#include <QRandomGenerator>
#include <cstring>
#include <vector>

namespace benchtext {

// About `bytes` of UTF-8: the words in random order, in lines of 20 to 100 characters (one
// line when oneLine is set), cut at a character boundary.
inline QByteArray makeProse(qsizetype bytes, const std::vector<const char *> &words, quint32 seed,
                            bool oneLine = false) {
    QRandomGenerator random(seed);
    QByteArray text;
    text.reserve(bytes + 128);
    qsizetype lineLength = 0;
    qsizetype target = 20 + random.bounded(80);
    while (text.size() < bytes) {
        const char *word = words[random.bounded(int(words.size()))];
        text.append(word);
        lineLength += qsizetype(std::strlen(word));
        if (!oneLine && lineLength >= target) {
            text.append('\n');
            lineLength = 0;
            target = 20 + random.bounded(80);
        } else {
            text.append(' ');
            ++lineLength;
        }
    }
    qsizetype cut = std::min(bytes, text.size());
    while (cut > 0 && cut < text.size() && (uchar(text.at(cut)) & 0xC0) == 0x80) --cut;
    text.truncate(cut);
    return text;
}

} // namespace benchtext
