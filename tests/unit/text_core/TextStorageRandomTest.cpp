// Seeded random edit sequences on a storage with tiny gaps, against a plain QString.
#include "platform/text/core/TextStorage.h"

#include "TextModel.h"

#include <gtest/gtest.h>

namespace {

// Everything outside the reported range is the same before and after the report.
void expectReportCovers(const TextEdit &edit, const QString &before, const QString &after) {
    ASSERT_EQ(edit.changeInLength, after.size() - before.size());
    ASSERT_TRUE(edit.range.isWithin(after.size()));
    ASSERT_EQ(after.left(edit.range.location), before.left(edit.range.location));
    // The unchanged tail starts at another offset in the old text, moved back by the length
    // change. For "abc" becoming "aXYc" the range is {1, 2} and the change 1, so "c" is read at 3
    // in the new text and at 2 in the old.
    ASSERT_EQ(after.mid(edit.range.end()), before.mid(edit.range.end() - edit.changeInLength));
}

TEST(TextStorageRandomTest, EditsAgreeWithAStringModel) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::mt19937 rng(seed);
        const auto pick = [&rng](qsizetype from, qsizetype to) {
            return std::uniform_int_distribution<qsizetype>(from, to)(rng);
        };
        TextStorage storage(TextStorage::Tuning{1, 3, 1, 2});
        QString model;
        // The text as of the last report. It lags behind model while a session with edits is open,
        // and that gap is what the next report has to cover.
        QString reportedText;
        int reports = 0;
        QObject::connect(&storage, &TextStorage::didProcessEditing, [&](const TextEdit &edit) {
            const QString now = storage.string();
            expectReportCovers(edit, reportedText, now);
            reportedText = now;
            ++reports;
        });

        for (int step = 0; step < 1500; ++step) {
            SCOPED_TRACE(testing::Message() << "step " << step);
            const int op = int(pick(0, 9));
            if (op <= 5) {
                const qsizetype from = pick(0, model.size());
                const qsizetype removed = pick(0, std::min<qsizetype>(model.size() - from, op == 0 ? 40 : 5));
                const QString text = textmodel::randomText(rng, op == 1 ? 40 : 6);
                // Odd operations use the QStringView overload and even ones the QString overload,
                // so both are held to the same model.
                if (op % 2)
                    storage.replaceCharacters({from, removed}, QStringView(text));
                else
                    storage.replaceCharacters({from, removed}, text);
                model.replace(from, removed, text);
            } else if (op == 6 && !model.isEmpty()) {
                // The check for an empty model matters here: the upper bound would be -1, below
                // the lower one, which the distribution does not allow.
                const qsizetype from = pick(0, model.size() - 1);
                const TextAttributes attributes{std::nullopt, QColor::fromRgb(QRgb(pick(0, 3)))};
                if (pick(0, 1))
                    storage.setAttributes({from, pick(0, model.size() - from)}, attributes);
                else
                    storage.addAttributes({from, pick(0, model.size() - from)}, attributes);
            } else if (op == 7) {
                // Nothing closes this session in the same step, so it stays open over later edits,
                // and another 7 nests a second one inside it.
                storage.beginEditing();
            } else if (op == 9 && pick(0, 20) == 0) {
                // Now and then the whole text at once, as a file load does.
                const QString text = textmodel::randomText(rng, 80);
                storage.replaceCharacters({0, storage.length()}, text);
                model = text;
            } else if (op >= 8 && storage.isEditing()) {
                storage.endEditing();
            }

            // Checked inside open sessions too: only the report waits, while the text and line
            // starts are up to date at once.
            ASSERT_EQ(storage.check(), QString());
            ASSERT_EQ(storage.length(), model.size());
            ASSERT_EQ(storage.string(), model);
            ASSERT_EQ(textmodel::lineStarts(storage), textmodel::lineStarts(model));
            const qsizetype probe = pick(0, model.size());
            const std::vector<qsizetype> starts = textmodel::lineStarts(model);
            // The line is the last one that starts at or before probe. With starts {0, 3} and
            // probe 3, upper_bound gives the end, index 2, so the line is 1.
            const auto line = std::upper_bound(starts.begin(), starts.end(), probe) - starts.begin() - 1;
            ASSERT_EQ(storage.lineForOffset(probe), line);
            if (probe < model.size()) {
                ASSERT_EQ(storage.characterAt(probe), model[probe]);
            }
        }
        while (storage.isEditing()) storage.endEditing();
        EXPECT_EQ(reportedText, model);
        // Guards the comparisons made in the signal handler, which would prove little if it seldom
        // ran.
        EXPECT_GT(reports, 100);
    }
}

} // namespace
