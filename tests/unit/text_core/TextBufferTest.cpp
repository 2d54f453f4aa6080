// UTF-16 gap buffer: replacements against a QString, memory taken over and shared snapshots.
#include "platform/text/core/TextBuffer.h"

#include "TextModel.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(TextBufferTest, RandomReplacementsMatchAString) {
    for (unsigned seed = 1; seed <= 5; ++seed) {
        std::mt19937 rng(seed);
        TextBuffer buffer(1, 4);
        QString model;
        for (int step = 0; step < 2000; ++step) {
            const qsizetype from = std::uniform_int_distribution<qsizetype>(0, model.size())(rng);
            const qsizetype removed =
                std::uniform_int_distribution<qsizetype>(0, std::min<qsizetype>(model.size() - from, 6))(rng);
            const QString text = textmodel::randomText(rng, 7);
            buffer.replace(from, removed, text);
            model.replace(from, removed, text);
            ASSERT_TRUE(buffer.check());
            ASSERT_EQ(buffer.snapshot(), model) << "seed " << seed << " step " << step;
            if (!model.isEmpty()) {
                const qsizetype at = std::uniform_int_distribution<qsizetype>(0, model.size() - 1)(rng);
                ASSERT_EQ(buffer.at(at), model[at].unicode());
                ASSERT_EQ(buffer.text(at, model.size() - at), model.mid(at));
            }
        }
    }
}

TEST(TextBufferTest, SegmentsSplitAtTheGap) {
    TextBuffer buffer(4, 4);
    buffer.replace(0, 0, u"abcdef");
    buffer.replace(3, 0, u"X"); // the gap now follows X
    const auto [first, second] = buffer.segments(1, 5);
    EXPECT_EQ(first.toString(), u"bcX"_s);
    EXPECT_EQ(second.toString(), u"de"_s);
    const auto [whole, none] = buffer.segments(4, 2);
    EXPECT_EQ(whole.toString(), u"de"_s);
    EXPECT_TRUE(none.isEmpty());
}

TEST(TextBufferTest, AdoptedTextIsSharedUntilTheFirstChange) {
    QString loaded = u"line one\nline two\n"_s;
    loaded.detach(); // as a decoded file is: on the heap, not static
    TextBuffer buffer;
    buffer.adopt(loaded);
    EXPECT_TRUE(buffer.snapshot().isSharedWith(loaded)) << "no copy for a text taken over whole";

    const QString before = buffer.snapshot();
    buffer.replace(0, 4, u"LINE");
    EXPECT_EQ(before, u"line one\nline two\n"_s) << "a snapshot never changes";
    EXPECT_EQ(loaded, u"line one\nline two\n"_s);
    EXPECT_EQ(buffer.snapshot(), u"LINE one\nline two\n"_s);
    EXPECT_FALSE(buffer.snapshot().isSharedWith(before));
}

TEST(TextBufferTest, RawDataIsCopiedNotTakenOver) {
    QChar raw[] = {u'a', u'\n', u'b'};
    TextBuffer buffer;
    buffer.adopt(QString::fromRawData(raw, 3));
    raw[0] = u'X'; // its owner may change or free it at any time
    EXPECT_EQ(buffer.snapshot(), u"a\nb"_s);
}

TEST(TextBufferTest, AdoptedSpareCapacityBecomesTheGap) {
    for (const bool snapshotHeld : {false, true}) {
        TextBuffer buffer(4, 4);
        QString decoded;
        decoded.reserve(64);
        decoded.append(u"abc\ndef");
        buffer.adopt(std::move(decoded));
        const QString held = snapshotHeld ? buffer.snapshot() : QString();
        buffer.replace(4, 0, u"XY");
        buffer.replace(0, 1, u"\U0001F600");
        EXPECT_EQ(buffer.snapshot(), u"\U0001F600bc\nXYdef"_s) << snapshotHeld;
        if (snapshotHeld) {
            EXPECT_EQ(held, u"abc\ndef"_s) << "a shared string is copied, never written";
        }
        EXPECT_TRUE(buffer.check());
    }
}

TEST(TextBufferTest, LongSnapshotReusesOnlyMemoryNobodyHolds) {
    const QString line = u"0123456789abcde\n"_s;
    TextBuffer buffer;
    buffer.replace(0, 0, line.repeated(10'000)); // 160,000 code units, past the reuse minimum
    buffer.replace(5, 0, u"\U0001F600");         // a gap in the middle

    QString held = buffer.snapshot();
    buffer.replace(0, 1, u"A");
    QString second = buffer.snapshot();
    EXPECT_NE(second.constData(), held.constData()) << "a held snapshot is never written over";
    const QChar *secondMemory = second.constData();
    second = QString();

    buffer.replace(0, 1, u"B");
    const QString third = buffer.snapshot();
    EXPECT_EQ(third.constData(), secondMemory) << "released memory is filled again";
    EXPECT_EQ(held.left(8), u"01234\U0001F600"_s + u'5');
    EXPECT_EQ(third.left(8), u"B1234\U0001F600"_s + u'5');
    EXPECT_EQ(third.size(), 160'002);
}

TEST(TextBufferTest, ReplacementViewingItsOwnCharacters) {
    TextBuffer buffer(1, 2);
    buffer.replace(0, 0, u"abcdef");
    buffer.replace(2, 0, u"XY"); // gap after XY, so segments split
    const auto [first, second] = buffer.segments(0, 8);
    ASSERT_FALSE(second.isEmpty());
    buffer.replace(1, 0, first); // the view would move under the gap shift it causes
    EXPECT_EQ(buffer.snapshot(), u"aabXYbXYcdef"_s);
}

} // namespace
