// Text snapshots: shared pieces that follow every edit and never change once handed out.
#include "platform/text/core/TextBuffer.h"
#include "platform/text/core/TextSnapshot.h"
#include "platform/text/core/TextStorage.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Compares snapshots with plain QString copies on three levels: a TextBuffer under random
// replacements, a TextSnapshot built by hand and sliced, and a TextStorage that is edited after
// handing snapshots out, once while another thread reads. The editing tests take a snapshot
// together with the text expected of it, go on editing, and compare afterwards. The random sources
// have fixed seeds, so a failure repeats.
QString randomText(QRandomGenerator &random, qsizetype length) {
    static const char16_t alphabet[] = {u'a', u'b', u' ', u'\n', u'\r', u'é', 0xD83D, 0xDE00};
    QString text(length, Qt::Uninitialized);
    // The bound must equal the number of entries in the alphabet. The two surrogate halves are
    // drawn separately, so the text can hold lone or reversed ones, and edits may cut anywhere.
    for (qsizetype i = 0; i < length; ++i) text[i] = QChar(alphabet[random.bounded(8)]);
    return text;
}

TEST(TextBufferSnapshots, FollowRandomEditsAndKeepEarlierSnapshotsIntact) {
    constexpr qsizetype pieceSize = 4096;
    QRandomGenerator random(5);
    QString model = randomText(random, 5 * pieceSize + 123);
    TextBuffer buffer(pieceSize, 16);
    buffer.adopt(model);
    ASSERT_EQ(buffer.check(), QString());

    std::vector<std::pair<TextSnapshot, QString>> kept;
    for (int step = 0; step < 3000; ++step) {
        // The upper limit of bounded is excluded, so the + 1 lets an edit start at the very end.
        // The removed length is then drawn from what is left, which keeps the range inside the
        // text.
        const qsizetype from = random.bounded(int(model.size()) + 1);
        qsizetype removed = random.bounded(int(model.size() - from) + 1);
        QString inserted;
        switch (random.bounded(4)) {
        case 0:
            removed = std::min<qsizetype>(removed, 1);
            inserted = randomText(random, random.bounded(3));
            break;                                                              // typing
        case 1: removed = std::min<qsizetype>(removed, 3 * pieceSize); break; // deleting a block
        case 2:
            removed = 0;
            inserted = randomText(random, random.bounded(int(3 * pieceSize)));
            break; // pasting
        default:
            removed = std::min<qsizetype>(removed, 50);
            inserted = randomText(random, random.bounded(50));
            break;
        }
        buffer.replace(from, removed, inserted);
        model.replace(from, removed, inserted);
        // Long deletions can empty the text. Refilling both sides gives later steps something to
        // work on and also runs adopt on a buffer that has already been edited.
        if (model.isEmpty()) {
            model = randomText(random, pieceSize);
            buffer.adopt(model);
        }
        if (step % 100 == 0) {
            ASSERT_EQ(buffer.check(), QString()) << step;
            ASSERT_EQ(buffer.joined(), model) << step;
            kept.emplace_back(buffer.snapshot(0, buffer.length()), model);
        }
    }
    ASSERT_EQ(buffer.check(), QString());
    // Compared only once the edits are over, so a piece that a later edit changed in place would
    // show up here.
    for (const auto &[snapshot, text] : kept) EXPECT_EQ(snapshot.toString(), text);
    // Deletions merge small leftovers, so the piece count stays in proportion to the text.
    EXPECT_LE(buffer.pieceCount(), 4 * (model.size() / pieceSize + 1));
}

TEST(TextSnapshot, MidSlicesAcrossPieces) {
    // Each piece names a string, a start and a length, so "xxabcd" from 2 for 4 gives "abcd".
    // Slices are clamped to the text: {8, 10} stops at the last character, and {-2, 3} runs from
    // -2 to 1, of which only "a" exists.
    const TextSnapshot snapshot(
        {{QStringLiteral("xxabcd"), 2, 4}, {QStringLiteral("ef"), 0, 2}, {QStringLiteral("ghi"), 0, 3}});
    ASSERT_EQ(snapshot.toString(), QStringLiteral("abcdefghi"));
    const struct {
        TextRange range;
        const char *expected;
    } cases[] = {
        {{0, 9}, "abcdefghi"}, {{3, 3}, "def"}, {{4, 1}, "e"},  {{5, 4}, "fghi"},
        {{8, 10}, "i"},        {{9, 1}, ""},    {{-2, 3}, "a"}, {{2, 0}, ""},
    };
    for (const auto &c : cases) {
        const TextSnapshot part = snapshot.mid(c.range);
        EXPECT_EQ(part.toString(), QString::fromUtf8(c.expected)) << c.range.location << "+" << c.range.length;
        // strlen counts bytes, which equals the number of UTF-16 units only while the expected
        // texts stay ASCII.
        EXPECT_EQ(part.length(), qsizetype(strlen(c.expected)));
    }
    // A single whole piece is handed back without a copy.
    const QString text = QStringLiteral("shared");
    EXPECT_EQ(TextSnapshot(text).toString().constData(), text.constData());
}

TEST(TextStorageSnapshot, LongTextsShareTheirPiecesAndFollowEdits) {
    TextStorage storage;
    QRandomGenerator random(9);
    storage.replaceCharacters(TextRange{0, 0}, QStringLiteral("short"));
    EXPECT_EQ(storage.snapshot().toString(), QStringLiteral("short"));
    EXPECT_EQ(storage.snapshot({1, 3}).toString(), QStringLiteral("hor"));

    const QString longText = randomText(random, TextStorage::Tuning().pieceSize * 3);
    storage.replaceCharacters(TextRange{5, 0}, longText);
    const TextSnapshot before = storage.snapshot();
    EXPECT_GT(before.pieces().size(), 1u) << "a long text is snapshotted in pieces";
    const QString expectedBefore = storage.string();

    // Edits after the snapshot, including one that takes its text from the storage itself.
    storage.replaceCharacters(TextRange{100, 10}, QStringLiteral("typed"));
    QString own;
    storage.forEachSegment({1000, 500}, [&own](QStringView segment) { own += segment; });
    EXPECT_EQ(own, storage.substring({1000, 500}));
    // Offset 50000 has to lie within the text, since an insertion past the end is refused, so the
    // default pieceSize must stay large enough for three pieces to reach it.
    storage.replaceCharacters(TextRange{50000, 0}, own);
    EXPECT_EQ(before.toString(), expectedBefore) << "a snapshot never changes";
    EXPECT_EQ(storage.snapshot().toString(), storage.string());
    EXPECT_EQ(storage.snapshot({70000, 1234}).toString(), storage.substring({70000, 1234}));

    // Shrinking to a few characters and growing again.
    storage.replaceCharacters(TextRange{10, storage.length() - 20}, QStringLiteral("-"));
    EXPECT_EQ(storage.snapshot().toString(), storage.string());
    storage.replaceCharacters(TextRange{0, 0}, longText);
    EXPECT_EQ(storage.snapshot().toString(), storage.string());
    storage.replaceCharacters(TextRange{0, storage.length()}, QStringLiteral("whole"));
    EXPECT_EQ(storage.snapshot().toString(), QStringLiteral("whole"));
}

TEST(TextStorageSnapshot, AnotherThreadReadsWhileTheTextChanges) {
    TextStorage storage;
    QRandomGenerator random(3);
    storage.replaceCharacters(TextRange{0, 0}, randomText(random, TextStorage::Tuning().pieceSize * 3));
    const QString expected = storage.string();
    const TextSnapshot snapshot = storage.snapshot();
    QString seen;
    // A std::thread, whose join ThreadSanitizer sees, so that reading `seen` afterwards is ordered.
    std::thread reader([snapshot, &seen] {
        // The lambda works on its own copy of the snapshot and does not touch the storage, and
        // neither side takes a lock.
        for (int i = 0; i < 20; ++i) seen = snapshot.toString();
    });
    // Each edit swaps one character for two, so the text grows and never runs empty, and bounded
    // gives an offset below the length, which keeps the range valid.
    for (int i = 0; i < 2000; ++i)
        storage.replaceCharacters(TextRange{random.bounded(int(storage.length())), 1}, QStringLiteral("xy"));
    reader.join();
    EXPECT_EQ(seen, expected);
}

} // namespace
