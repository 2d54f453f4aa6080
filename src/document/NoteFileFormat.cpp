// Strict UTF-8 decoding and encoding of note files.
#include "document/NoteFileFormat.h"

#include "platform/memory/HugePages.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <QStringEncoder>
#include <cstring>
#include <thread>

namespace NoteFileFormat {

namespace {

// Below this, a second thread costs more than it saves.
constexpr qsizetype parallelMinimum = qsizetype(8) << 20;

QStringDecoder strictDecoder() {
    // ConvertInitialBom: a U+FEFF at the start of the bytes given is a character, not a mark.
    return QStringDecoder(QStringConverter::Utf8,
                          QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
}

// Decodes the two halves of a long text on two threads, straight into one string. The halves
// meet before a byte that starts a character, so each decodes exactly as it would inside the
// whole; a cut inside a broken sequence makes one of them fail, as the whole would.
std::optional<QString> decodeInHalves(QByteArrayView bytes) {
    qsizetype cut = bytes.size() / 2;
    for (int i = 0; i < 4 && cut < bytes.size() && (uchar(bytes[cut]) & 0xC0) == 0x80; ++i) ++cut;
    // UTF-16 never needs more units than UTF-8 has bytes, so each half has room at its cut.
    QString text(bytes.size(), Qt::Uninitialized);
    HugePages::advise(text.constData(), bytes.size() * qsizetype(sizeof(char16_t)));
    QChar *out = text.data();
    QChar *secondEnd = nullptr;
    bool secondFailed = false;
    std::thread second([&] {
        QStringDecoder decoder = strictDecoder();
        secondEnd = decoder.appendToBuffer(out + cut, bytes.sliced(cut));
        secondFailed = decoder.hasError();
    });
    QStringDecoder decoder = strictDecoder();
    QChar *firstEnd = decoder.appendToBuffer(out, bytes.first(cut));
    const bool firstFailed = decoder.hasError();
    second.join();
    if (firstFailed || secondFailed) return std::nullopt;
    const qsizetype secondLength = secondEnd - (out + cut);
    if (firstEnd != out + cut) std::memmove(firstEnd, out + cut, size_t(secondLength) * sizeof(QChar));
    text.truncate((firstEnd - out) + secondLength);
    return text;
}

} // namespace

std::optional<QString> decode(QByteArrayView bytes, Error *error) {
    // Only the first mark is dropped.
    static constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
    if (bytes.startsWith(QByteArrayView(kByteOrderMark, 3))) bytes = bytes.sliced(3);
    std::optional<QString> text;
    if (bytes.size() >= parallelMinimum) {
        text = decodeInHalves(bytes);
    } else {
        QStringDecoder decoder = strictDecoder();
        text = decoder.decode(bytes);
        if (decoder.hasError()) text.reset();
    }
    if (!text) {
        if (error) {
            *error = Error{FileErrors::domain,
                           FileErrors::readInapplicableStringEncoding,
                           QCoreApplication::translate("NoteFileFormat", "This file is not valid UTF-8 plain text."),
                           {}};
        }
        return std::nullopt;
    }
    return text;
}

std::optional<QByteArray> encode(QStringView text, Error *error) {
    QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError()) {
        if (error) {
            *error = Error{FileErrors::domain,
                           FileErrors::writeInapplicableStringEncoding,
                           QCoreApplication::translate("NoteFileFormat", "The note could not be encoded as UTF-8."),
                           {}};
        }
        return std::nullopt;
    }
    return bytes;
}

} // namespace NoteFileFormat
