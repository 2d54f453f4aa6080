// NoteLineIndex: line starts for every kind of break, lazy scanning and cutting back after edits.
#include "editor/NoteLineIndex.h"

#include "platform/text/TextStorage.h"

#include <QRandomGenerator>
#include <QString>
#include <gtest/gtest.h>
#include <vector>

using Starts = std::vector<qsizetype>;

TEST(NoteLineIndex, StartsFollowEveryKindOfLineBreak) {
    const struct {
        const char16_t *text;
        Starts starts;
    } cases[] = {
        {u"", {0}},
        {u"abc", {0}},
        {u"abc\n", {0, 4}},
        {u"a\r\nb", {0, 3}},
        {u"a\rb", {0, 2}},
        {u"a\n\rb", {0, 2, 3}}, // LF CR starts two lines
        {u"\r\n\r\n", {0, 2, 4}},
        {u"𝄞\n𝄞", {0, 3}},
    };
    for (const auto &c : cases) {
        NoteLineIndex index;
        const QStringView text(c.text);
        index.scan(text, text.size());
        EXPECT_EQ(index.starts(), c.starts) << text.toString().toStdString();
        EXPECT_EQ(index.scannedThrough(), text.size());
    }
}

TEST(NoteLineIndex, ScanningStopsAtTheEndButNeverSplitsCrLf) {
    const QStringView text(u"ab\r\ncd\nef");
    NoteLineIndex index;
    index.scan(text, 3); // ends right after the CR
    EXPECT_EQ(index.starts(), (Starts{0, 4}));
    EXPECT_EQ(index.scannedThrough(), 4);
    index.scan(text, 100);
    EXPECT_EQ(index.starts(), (Starts{0, 4, 7}));
    EXPECT_EQ(index.lineIndex(5), 1);
    EXPECT_EQ(index.lineIndex(7), 2);
    EXPECT_EQ(index.lineIndex(0), 0);
}

TEST(NoteLineIndex, AnEditCutsBackToTheLineBeforeIt) {
    // Lines 1..6 start at 0, 2, 4, 6, 8, 10.
    const QStringView text(u"1\n2\n3\n4\n5x\n6");
    const struct {
        qsizetype location;
        Starts kept;
        qsizetype scannedThrough;
    } cases[] = {
        {9, {0, 2, 4, 6, 8}, 8},  // middle of line 5: rescan from line 5
        {8, {0, 2, 4, 6}, 6},     // very start of line 5: the break before it is line 4's
        {0, {0}, 0},              // at the start
        {100, {0, 2, 4, 6, 8, 11}, 12}, // beyond what was scanned: nothing to do
    };
    for (const auto &c : cases) {
        NoteLineIndex index;
        index.scan(text, text.size());
        index.invalidate(c.location);
        EXPECT_EQ(index.starts(), c.kept) << c.location;
        EXPECT_EQ(index.scannedThrough(), c.scannedThrough) << c.location;
    }
    NoteLineIndex fresh;
    fresh.invalidate(0);
    EXPECT_EQ(fresh.starts(), (Starts{0}));
}

TEST(NoteLineIndex, ScanningTheStorageMatchesScanningItsString) {
    // Small gaps so the storage's gap often sits between a CR and its LF.
    TextStorage::Tuning tuning;
    tuning.minimumGap = 1;
    tuning.maximumGap = 4;
    QRandomGenerator random(11);
    const char16_t alphabet[] = {u'a', u'\r', u'\n', u'b'};
    for (int round = 0; round < 300; ++round) {
        TextStorage storage(tuning);
        QString text;
        for (int i = 0; i < 40; ++i) {
            const qsizetype at = random.bounded(int(text.size()) + 1);
            const QChar c(alphabet[random.bounded(4)]);
            text.insert(at, c);
            storage.replaceCharacters(TextRange{at, 0}, QStringView(&c, 1));
        }
        NoteLineIndex fromStorage;
        NoteLineIndex fromString;
        for (qsizetype end = 0; end <= text.size() + 1; end += 1 + random.bounded(6)) {
            fromStorage.scan(storage, end);
            fromString.scan(text, end);
            ASSERT_EQ(fromStorage.starts(), fromString.starts()) << round << " " << end;
            ASSERT_EQ(fromStorage.scannedThrough(), fromString.scannedThrough()) << round << " " << end;
        }
        NoteLineIndex storageOnce;
        storageOnce.scan(storage, text.size());
        NoteLineIndex stringOnce;
        stringOnce.scan(text, text.size());
        EXPECT_EQ(storageOnce.starts(), stringOnce.starts()) << round;
    }
}
