// quillet-stats: counts characters, words and lines of a UTF-8 file exactly as the editor does.
#include "statistics/StatisticsCounter.h"

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace {

// Read size: large enough that each block is worth cutting up for all cores, small enough that
// memory stays bounded whatever the file's size.
constexpr qsizetype readSize = 2 * 1024 * 1024;

// Counts a file in one pass and prints the totals on a single line. main reads the arguments,
// opens the file and hands it to FileCounter, which reads blocks, cuts them after a line feed,
// decodes each piece and adds it to one running counter. The result is taken only after the whole
// file was read, so a read error or invalid UTF-8 prints a message and no partial counts. Failures
// exit with 1 and wrong arguments with 2.
int fail(const QString &message) {
    std::fprintf(stderr, "quillet-stats: %s\n", qPrintable(message));
    return 1;
}

int usage() {
    std::fprintf(stderr, "usage: quillet-stats FILE [--metrics words,characters,lines]\n"
                         "Prints the requested counts in the order characters words lines.\n");
    return 2;
}

// One unknown name refuses the whole list. Empty parts are kept by split, so "words," is refused
// too, while a repeated name changes nothing because the flags are combined with or.
std::optional<StatisticsMetrics> parseMetrics(const QString &list) {
    StatisticsMetrics metrics;
    for (const QString &name : list.split(u',')) {
        if (name == u"words")
            metrics |= StatisticsMetric::words;
        else if (name == u"characters")
            metrics |= StatisticsMetric::characters;
        else if (name == u"lines")
            metrics |= StatisticsMetric::lines;
        else
            return std::nullopt;
    }
    return metrics;
}

// Reads the file in blocks and hands the counter pieces that end after a line feed, decoded from
// strict UTF-8 into one reused buffer; a byte order mark at the start is dropped, as when opening.
// Each piece is counted on all cores.
class FileCounter {
public:
    explicit FileCounter(StatisticsMetrics metrics) : m_counter(metrics, nullptr) {}

    bool count(QFile &file, QString &error) {
        QByteArray bytes;
        // Saves searching the same bytes twice. If "ab\ncd" is read, the cut is 3, "cd" stays and
        // scanned becomes 2. When "ef\n" follows, the search starts at "ef\n", finds 2, and the
        // cut is 2 + 2 + 1 = 5.
        qsizetype scanned = 0; // bytes already known to hold no line feed
        bool atEnd = false;
        while (!atEnd) {
            const qsizetype kept = bytes.size();
            bytes.resize(kept + readSize);
            const qint64 got = file.read(bytes.data() + kept, readSize);
            if (got < 0) {
                error = file.errorString();
                return false;
            }
            bytes.resize(kept + got);
            // A short read is not taken for the end, only a read of nothing. That last round
            // counts what is left, even without a closing line feed.
            atEnd = got == 0;
            qsizetype cut = bytes.size();
            if (!atEnd) {
                // In UTF-8 the line feed byte never occurs inside a longer sequence, so a cut
                // after it can't split a character. It also keeps a CR LF pair together.
                const qsizetype found = QByteArrayView(bytes).sliced(scanned).lastIndexOf('\n');
                if (found < 0) { // no line feed yet: read on
                    scanned = bytes.size();
                    continue;
                }
                cut = scanned + found + 1;
            }
            if (!countBytes(QByteArrayView(bytes.constData(), cut))) {
                error = QStringLiteral("This file is not valid UTF-8 plain text.");
                return false;
            }
            // The view passed to countBytes points into this array, so the bytes may go only once
            // it has returned. What remains follows the last line feed, so all of it counts as
            // scanned.
            bytes.remove(0, cut);
            scanned = bytes.size();
        }
        return true;
    }

    std::optional<DocumentStatistics> result() const { return m_counter.result(); }

private:
    bool countBytes(QByteArrayView bytes) {
        if (bytes.isEmpty()) return true;
        // Each piece gets a fresh decoder, which works because no valid character spans two
        // pieces. By default each would drop a leading byte order mark, so ConvertInitialBom keeps
        // it in the text and the m_first test below removes it from the first piece only.
        QStringDecoder decoder(QStringDecoder::Utf8,
                               QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        // requiredSpace is an upper limit and the buffer never shrinks, so the decoded length
        // comes from end. Anything beyond it may be left from an earlier piece.
        if (m_buffer.size() < decoder.requiredSpace(bytes.size())) m_buffer.resize(decoder.requiredSpace(bytes.size()));
        QChar *end = decoder.appendToBuffer(m_buffer.data(), bytes);
        if (decoder.hasError()) return false;
        QStringView text(m_buffer.constData(), end - m_buffer.constData());
        if (m_first && text.startsWith(QChar(0xfeff))) text = text.sliced(1);
        m_first = false;
        StatisticsParallelism parallelism;
        parallelism.minimumLength = readSize / 8;
        m_counter.addInParallel(text, parallelism);
        return true;
    }

    StatisticsCounter m_counter;
    QString m_buffer;
    bool m_first = true;
};

} // namespace

int main(int argc, char **argv) {
    QString path;
    StatisticsMetrics metrics = allStatisticsMetrics;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        // As the last argument, --metrics has no value and ends up in the usage branch. When given
        // more than once, the last list wins.
        if (argument == u"--metrics" && i + 1 < argc) {
            const auto parsed = parseMetrics(QString::fromLocal8Bit(argv[++i]));
            if (!parsed)
                return fail(QStringLiteral("--metrics takes a comma-separated list of words, characters, lines"));
            metrics = *parsed;
        } else if (argument.startsWith(u"--metrics=")) {
            // The prefix "--metrics=" is 10 characters long.
            const auto parsed = parseMetrics(argument.sliced(10));
            if (!parsed)
                return fail(QStringLiteral("--metrics takes a comma-separated list of words, characters, lines"));
            metrics = *parsed;
        } else if (argument == u"-h" || argument == u"--help") {
            usage();
            // Help that was asked for is no error, so usage's return value of 2 is dropped.
            return 0;
        } else if (path.isEmpty() && !argument.startsWith(u"--")) {
            path = argument;
        } else {
            return usage();
        }
    }
    if (path.isEmpty()) return usage();

    if (QFileInfo(path).isDir()) return fail(path + QStringLiteral(": is a directory"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return fail(path + QStringLiteral(": ") + file.errorString());

    FileCounter counter(metrics);
    QString error;
    if (!counter.count(file, error)) return fail(path + QStringLiteral(": ") + error);
    // value() would throw on an empty result, so this comes only after count has succeeded.
    const DocumentStatistics statistics = counter.result().value();

    std::string line;
    // The order is fixed here, so "lines,words" still prints words first. Counts without a value
    // are left out, with no gap in their place.
    for (const std::optional<qint64> &value : {statistics.characters, statistics.words, statistics.lines}) {
        if (!value) continue;
        if (!line.empty()) line += ' ';
        line += std::to_string(*value);
    }
    std::printf("%s\n", line.c_str());
    return 0;
}
