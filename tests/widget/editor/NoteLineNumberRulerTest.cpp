// NoteLineNumberRuler: which rows get which numbers, far jumps, renumbering after edits, widening.
#include "editor/NoteLineNumberRuler.h"

#include "document/NoteTextStorage.h"
#include "platform/text/view/TextLayoutManager.h"
#include "platform/text/view/TextViewContainer.h"
#include "platform/text/view/TextView.h"

#include "support/TestSupport.h"

#include <QFontInfo>
#include <gtest/gtest.h>

namespace {

// The order of the members matters. `view` refers to the text view inside `scroll`, so `scroll`
// has to be built first. `storage` comes before both and is thus destroyed last, after the views
// that use it.
struct RulerFixture {
    NoteTextStorage storage;
    TextViewContainer scroll;
    TextView &view = *scroll.textView();
    NoteLineNumberRuler *ruler = nullptr;

    explicit RulerFixture(const QString &text, QSize size = QSize(320, 240)) {
        storage.replaceCharacters(TextRange{0, 0}, text);
        TextContainer container;
        // No padding and an inset of 5 are also what the real editor uses, so the rows sit where
        // they would in the application.
        container.lineFragmentPadding = 0;
        view.setTextContainer(container);
        view.setTextContainerInset(QSizeF(5, 5));
        view.setTextStorage(&storage);
        scroll.resize(size);
        ruler = new NoteLineNumberRuler(&scroll, &view, storage);
        scroll.setVerticalRulerView(ruler);
        scroll.setRulersVisible(true);
        scroll.show();
    }

    // Draws the ruler once and reads back what it numbered.
    QList<qsizetype> numbers() {
        // grab() paints the widget at once into a pixmap, and painting is what fills
        // drawnLabels(). Without it the list would still describe an earlier drawing.
        ruler->grab();
        QList<qsizetype> result;
        for (const auto &label : ruler->drawnLabels()) result.append(label.number);
        return result;
    }
    // Turns a number of rows into a scroll offset. This works for the numbered test lines because
    // each is short enough to take one row.
    qreal row() const { return view.layoutManager()->defaultLineHeight(); }
};

// Each line ends with a line feed, so the text has one more, empty, line at its end:
// numberedLines(10) is numbered 1 to 11.
QString numberedLines(int count) {
    QString text;
    for (int i = 1; i <= count; ++i) text += QStringLiteral("line %1\n").arg(i);
    return text;
}

} // namespace

TEST(NoteLineNumberRuler, NumbersLogicalLinesWithEveryKindOfLineBreak) {
    // The rule behind the cases is breaks plus one. CR LF together is a single break, so
    // "a\r\nb\rc\nd" has three breaks and four numbers; LF CR is two breaks, so "a\n\rb" gets
    // three numbers.
    const struct {
        const char *what;
        QString text;
        QList<qsizetype> numbers;
    } cases[] = {
        {"an empty note shows 1", QString(), {1}},
        {"one line without a break", QStringLiteral("abc"), {1}},
        {"a final LF numbers the empty last line", QStringLiteral("abc\n"), {1, 2}},
        {"a final CR too", QStringLiteral("abc\r"), {1, 2}},
        {"a lone CR LF is two lines", QStringLiteral("\r\n"), {1, 2}},
        {"CR LF, CR and LF each start a line", QStringLiteral("a\r\nb\rc\nd"), {1, 2, 3, 4}},
        {"LF CR starts two", QStringLiteral("a\n\rb"), {1, 2, 3}},
        {"empty lines in a row", QStringLiteral("\n\n\n"), {1, 2, 3, 4}},
        {"outside the BMP", QStringLiteral("\U0001F600\n\U0001F600"), {1, 2}},
    };
    for (const auto &c : cases) {
        RulerFixture f(c.text);
        EXPECT_EQ(f.numbers(), c.numbers) << c.what;
    }
}

TEST(NoteLineNumberRuler, AWrappedLineHasOneNumberOnItsFirstRow) {
    QString text;
    // 200 characters, too wide for a 320-pixel view, so the first logical line must wrap.
    for (int i = 0; i < 40; ++i) text += QStringLiteral("word ");
    RulerFixture f(text + QStringLiteral("\nnext"));
    const QList<LineFragment> rows = f.view.layoutManager()->lineFragmentsForRect(QRectF(0, 0, 1000, 1000));
    // At least three rows for the wrapped line and one for "next".
    ASSERT_GE(rows.size(), 4) << "the first line wraps over at least three rows";
    EXPECT_EQ(f.numbers(), (QList<qsizetype>{1, 2}));
    const auto labels = f.ruler->drawnLabels();
    // Label centres sit on the middle of their row, below the 5-point inset.
    EXPECT_NEAR(labels[0].centerY, 5 + rows[0].rect.center().y(), 0.5);
    // The last row is "next". The second label must sit there, past all the continuation rows, and
    // not on the second row.
    EXPECT_NEAR(labels[1].centerY, 5 + rows[rows.size() - 1].rect.center().y(), 0.5);
}

TEST(NoteLineNumberRuler, NumbersOnlyWhatIsVisibleAfterAFarJump) {
    RulerFixture f(numberedLines(2000));
    QList<qsizetype> shown = f.numbers();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first(), 1);
    EXPECT_LT(shown.last(), 100);

    f.view.setScrollOrigin(QPointF(0, 1000 * f.row()));
    shown = f.numbers();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_NEAR(double(shown.first()), 1000, 2);
    for (qsizetype i = 1; i < shown.size(); ++i) EXPECT_EQ(shown[i], shown[i - 1] + 1);
    EXPECT_LT(shown.last(), 1100);
}

TEST(NoteLineNumberRuler, EditsRenumberTheLinesAfterThem) {
    // A taller view than the default, so that all eleven lines are drawn without scrolling.
    RulerFixture f(numberedLines(10), QSize(320, 480));
    const QList<qsizetype> eleven{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    ASSERT_EQ(f.numbers(), eleven);
    const qsizetype line5 = f.storage.lineStart(4);

    f.storage.replaceCharacters(TextRange{line5 + 2, 0}, QStringLiteral("x"));
    EXPECT_EQ(f.numbers(), eleven);

    f.storage.replaceCharacters(TextRange{line5, 0}, QStringLiteral("y"));
    EXPECT_EQ(f.numbers(), eleven);

    f.storage.replaceCharacters(TextRange{line5 + 1, 0}, QStringLiteral("\r\n")); // split line 5
    EXPECT_EQ(f.numbers().size(), 12);
    f.storage.replaceCharacters(TextRange{line5 + 1, 2}, QString());

    f.storage.replaceCharacters(TextRange{line5 - 1, 1}, QString()); // join lines 4 and 5
    EXPECT_EQ(f.numbers(), (QList<qsizetype>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(NoteLineNumberRuler, WidensForMoreDigitsAfterTheDrawingPass) {
    RulerFixture few(numberedLines(8));
    // Drawing finds out which digits are needed, and the event loop applies the width afterwards,
    // so both steps are needed before reading the thickness.
    few.numbers();
    testsupport::spinEventLoop();
    EXPECT_EQ(few.ruler->ruleThickness(), NoteLineNumberRuler::minimumThickness) << "one digit fits in 28";

    // The width follows the numbers drawn, not the length of the note: there are 301 lines, yet
    // the top of the text needs no third digit.
    RulerFixture f(numberedLines(300));
    f.numbers();
    testsupport::spinEventLoop();
    const qreal twoDigits = NoteLineNumberRuler::thicknessForDigits(2);
    EXPECT_EQ(f.ruler->ruleThickness(), twoDigits);

    f.view.setScrollOrigin(QPointF(0, 95 * f.row()));
    f.numbers();
    EXPECT_TRUE(f.ruler->isWidthUpdatePending());
    EXPECT_EQ(f.ruler->ruleThickness(), twoDigits) << "never changed while drawing";
    // A second drawing while the change is still pending must not upset it.
    f.numbers();
    testsupport::spinEventLoop();
    EXPECT_FALSE(f.ruler->isWidthUpdatePending());
    const qreal threeDigits = NoteLineNumberRuler::thicknessForDigits(3);
    EXPECT_GT(threeDigits, twoDigits);
    EXPECT_EQ(f.ruler->ruleThickness(), threeDigits);
    // The viewport starts on a whole pixel, so a fractional thickness is rounded up; rounding down
    // would let the ruler overlap the text.
    EXPECT_EQ(f.view.viewport()->x(), int(std::ceil(threeDigits))) << "the text moved over";
}

TEST(NoteLineNumberRuler, TwoDigitsFitTheNarrowestRuler) {
    // 10-pixel labels: the ruler widens at line 100, not at line 10.
    EXPECT_EQ(QFontInfo(NoteLineNumberRuler::labelFont()).pixelSize(), 10);
    EXPECT_EQ(NoteLineNumberRuler::thicknessForDigits(2), NoteLineNumberRuler::minimumThickness);
    EXPECT_GT(NoteLineNumberRuler::thicknessForDigits(3), NoteLineNumberRuler::minimumThickness);
    RulerFixture f(numberedLines(99).chopped(1)); // no empty line 100
    f.view.setScrollOrigin(QPointF(0, 90 * f.row()));
    EXPECT_EQ(f.numbers().last(), 99);
    testsupport::spinEventLoop();
    EXPECT_EQ(f.ruler->ruleThickness(), NoteLineNumberRuler::minimumThickness);
}

TEST(NoteLineNumberRuler, BadTextIsNumberedWithoutTrouble) {
    // The length is given because the text contains a NUL; without it fromUtf16() would stop after
    // the "a".
    QString text = QString::fromUtf16(u"a\0b\r\r\n", 6);
    text += QChar(0xD800); // a lone surrogate
    text += QStringLiteral("\n\u2028\u0085end\r");
    text += QString(200000, u'x');
    RulerFixture f(text);
    EXPECT_EQ(f.numbers().first(), 1);
    // Emptying the storage takes away all the lines at once, and the ruler must fall back to the
    // single number of an empty note.
    f.storage.replaceCharacters(TextRange{0, f.storage.length()}, QString());
    EXPECT_EQ(f.numbers(), (QList<qsizetype>{1}));
}
