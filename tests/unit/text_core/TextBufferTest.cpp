// UTF-16 piece buffer: replacements against a QString, memory taken over and shared snapshots.
#include "platform/text/core/TextBuffer.h"

#include "TextModel.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QString segmentsOf(const TextBuffer &buffer, qsizetype from, qsizetype count, int *segments = nullptr) {
    QString joined;
    buffer.forEachSegment(from, count, [&](QStringView segment) {
        joined += segment;
        if (segments) ++*segments;
    });
    return joined;
}

// Where the characters at offset lie, to tell an edit in place from a copy.
const QChar *segmentData(const TextBuffer &buffer, qsizetype offset) {
    const QChar *data = nullptr;
    buffer.forEachSegment(offset, 1, [&data](QStringView segment) { data = segment.data(); });
    return data;
}

TEST(TextBufferTest, RandomReplacementsMatchAString) {
    // Tiny pieces, so that short texts cross many of them.
    for (const qsizetype pieceSize : {1, 4, 64}) {
        for (unsigned seed = 1; seed <= 5; ++seed) {
            std::mt19937 rng(seed);
            TextBuffer buffer(pieceSize, 2);
            QString model;
            for (int step = 0; step < 2000; ++step) {
                const qsizetype from = std::uniform_int_distribution<qsizetype>(0, model.size())(rng);
                const qsizetype removed =
                    std::uniform_int_distribution<qsizetype>(0, std::min<qsizetype>(model.size() - from, 6))(rng);
                const QString text = textmodel::randomText(rng, 7);
                buffer.replace(from, removed, text);
                model.replace(from, removed, text);
                ASSERT_EQ(buffer.check(), QString()) << "seed " << seed << " step " << step;
                ASSERT_EQ(buffer.joined(), model) << "seed " << seed << " step " << step;
                if (!model.isEmpty()) {
                    const qsizetype at = std::uniform_int_distribution<qsizetype>(0, model.size() - 1)(rng);
                    ASSERT_EQ(buffer.at(at), model[at].unicode());
                    ASSERT_EQ(buffer.text(at, model.size() - at), model.mid(at));
                    ASSERT_EQ(segmentsOf(buffer, at, model.size() - at), model.mid(at));
                }
            }
        }
    }
}

TEST(TextBufferTest, SegmentsFollowThePieces) {
    TextBuffer buffer(4, 0);
    buffer.adopt(u"abcdefghijklmnop"_s); // four pieces of four
    ASSERT_EQ(buffer.pieceCount(), 4);
    int segments = 0;
    EXPECT_EQ(segmentsOf(buffer, 3, 6, &segments), u"defghi"_s);
    EXPECT_EQ(segments, 3);
    segments = 0;
    EXPECT_EQ(segmentsOf(buffer, 4, 4, &segments), u"efgh"_s);
    EXPECT_EQ(segments, 1);
    segments = 0;
    EXPECT_EQ(segmentsOf(buffer, 16, 0, &segments), QString());
    EXPECT_EQ(segments, 0);
}

TEST(TextBufferTest, AdoptedTextIsSharedUntilTheFirstChange) {
    QString loaded = u"line one\nline two\n"_s;
    loaded.detach(); // as a decoded file is: on the heap, not static
    TextBuffer buffer;
    buffer.adopt(loaded);
    EXPECT_TRUE(buffer.joined().isSharedWith(loaded)) << "no copy for a text taken over whole";

    const QString before = buffer.joined();
    buffer.replace(0, 4, u"LINE");
    EXPECT_EQ(before, u"line one\nline two\n"_s) << "a snapshot never changes";
    EXPECT_EQ(loaded, u"line one\nline two\n"_s);
    EXPECT_EQ(buffer.joined(), u"LINE one\nline two\n"_s);
    EXPECT_FALSE(buffer.joined().isSharedWith(before));
}

TEST(TextBufferTest, LongTextIsCutIntoPiecesOverItsOwnMemory) {
    QString loaded = u"0123456789abcde\n"_s.repeated(1000); // 16,000 units
    TextBuffer buffer(1000, 8);
    buffer.adopt(loaded);
    EXPECT_EQ(buffer.pieceCount(), 16);
    const TextSnapshot whole = buffer.snapshot(0, buffer.length());
    for (const TextSnapshot::Piece &piece : whole.pieces())
        EXPECT_TRUE(piece.chunk.isSharedWith(loaded)) << "cut, not copied";

    // Typing remakes the one piece it touches; the next keystrokes go into that piece in place,
    // until a snapshot is handed out: then the next keystroke remakes it again.
    buffer.replace(5000, 0, u"X");
    const QChar *remade = segmentData(buffer, 5000);
    buffer.replace(5001, 0, u"Y");
    EXPECT_EQ(segmentData(buffer, 5000), remade) << "written in place";
    const TextSnapshot held = buffer.snapshot(5000, 2);
    EXPECT_FALSE(held.pieces().front().chunk.isSharedWith(loaded));
    buffer.replace(5002, 0, u"Z");
    EXPECT_EQ(buffer.text(5000, 3), u"XYZ"_s);
    EXPECT_EQ(held.toString(), u"XY"_s) << "the held snapshot keeps its characters";
    EXPECT_NE(segmentData(buffer, 5000), remade) << "a block handed to a snapshot is never written";
    EXPECT_EQ(whole.toString(), loaded);
    EXPECT_EQ(buffer.check(), QString());
}

TEST(TextBufferTest, OwnedPieceIsEditedInPlace) {
    TextBuffer buffer(1000, 8);
    buffer.replace(0, 0, u"abc\ndef"_s);
    buffer.replace(3, 0, u"X"); // the piece now owns a block with room
    const QChar *memory = segmentData(buffer, 0);
    buffer.replace(4, 0, u"Y");
    buffer.replace(0, 1, u"\U0001F600");
    EXPECT_EQ(segmentData(buffer, 0), memory) << "no copy while nobody else holds the block";
    EXPECT_EQ(buffer.joined(), u"\U0001F600bcXY\ndef"_s);
}

TEST(TextBufferTest, RawDataIsCopiedNotTakenOver) {
    QChar raw[] = {u'a', u'\n', u'b'};
    TextBuffer buffer;
    buffer.adopt(QString::fromRawData(raw, 3));
    raw[0] = u'X'; // its owner may change or free it at any time
    EXPECT_EQ(buffer.joined(), u"a\nb"_s);
}

TEST(TextBufferTest, ReplacementViewingItsOwnCharacters) {
    for (const qsizetype pieceSize : {2, 100}) {
        TextBuffer buffer(pieceSize, 4);
        buffer.replace(0, 0, u"abcdef");
        buffer.replace(2, 0, u"XY");
        QStringView own;
        buffer.forEachSegment(0, 4, [&own](QStringView segment) {
            if (own.isEmpty()) own = segment;
        });
        const QString expected = u"a"_s + own.toString() + u"bXYcdef"_s;
        buffer.replace(1, 0, own); // the view would move under the shift it causes
        EXPECT_EQ(buffer.joined(), expected) << pieceSize;
    }
}

} // namespace
