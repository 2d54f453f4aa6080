// The bytes a note's background save writes: made from a capture of the text, equal to a plain save.
#include "document/NoteDocument.h"
#include "document/NoteTextStorage.h"

#include <gtest/gtest.h>

namespace {

// Long enough for the storage to hand out snapshots in several pieces.
QString longText(const QString &prefix, const QString &unit, const QString &suffix = {}) {
    return prefix + unit.repeated(3 * TextStorage::Tuning().pieceSize / unit.size()) + suffix;
}

} // namespace

TEST(NoteDocumentBackgroundSaveTest, MakesTheSameBytesOrErrorAsAPlainSave) {
    const QChar high(0xD83D);
    const QChar low(0xDE00);
    const struct {
        const char *name;
        QString text;
    } cases[] = {
        {"empty", QString()},
        {"short", QStringLiteral("a\r\nb\u00e9")},
        {"ascii", longText(QString(), QStringLiteral("words and lines\n"))},
        // Pairs at even and at odd offsets: a piece boundary splits one of them either way.
        {"pairs", longText(QString(), QStringLiteral("\U0001F600"))},
        {"pairs shifted", longText(QStringLiteral("a"), QStringLiteral("\U0001F600"))},
        {"lone high inside", longText(QString(), QStringLiteral("ab"),
                                      QString(high) + QStringLiteral("x") + QStringLiteral("ab").repeated(100))},
        {"lone low inside",
         longText(QString(), QStringLiteral("ab"), QString(low) + QStringLiteral("ab").repeated(100))},
        {"high at the end", longText(QString(), QStringLiteral("ab"), QString(high))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        NoteDocument document;
        NoteTextStorage &storage = *document.textStorage();
        storage.replaceCharacters(TextRange{0, 0}, c.text);
        // An edit in the middle, so the capture is not just the text as it was loaded.
        storage.replaceCharacters(TextRange{storage.length() / 2, 0}, QStringLiteral("z"));
        Error plainError;
        const std::optional<QByteArray> plain = document.dataOfType(document.fileType(), &plainError);
        Error error;
        const std::optional<QByteArray> produced = document.dataProducerOfType(document.fileType())(&error);
        ASSERT_EQ(produced.has_value(), plain.has_value());
        if (plain)
            EXPECT_TRUE(*produced == *plain);
        else
            EXPECT_EQ(error.code, plainError.code);
    }
}

TEST(NoteDocumentBackgroundSaveTest, WritesTheTextAsItWasWhenCaptured) {
    NoteDocument document;
    NoteTextStorage &storage = *document.textStorage();
    const QString before = longText(QString(), QStringLiteral("line of text\n"));
    storage.replaceCharacters(TextRange{0, 0}, before);
    const Document::DataProducer producer = document.dataProducerOfType(document.fileType());
    storage.replaceCharacters(TextRange{10, 5}, QStringLiteral("typed later"));
    storage.replaceCharacters(TextRange{storage.length(), 0}, QStringLiteral("and more"));
    Error error;
    const std::optional<QByteArray> bytes = producer(&error);
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(*bytes == before.toUtf8());
}
