// Strict UTF-8 decoding and encoding of note files.
#include "document/NoteFileFormat.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <QStringEncoder>

namespace NoteFileFormat {

std::optional<QString> decode(QByteArrayView bytes, Error *error) {
    // Only the first mark is dropped: ConvertInitialBom keeps the decoder from dropping one more.
    static constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
    if (bytes.startsWith(QByteArrayView(kByteOrderMark, 3))) bytes = bytes.sliced(3);
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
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
