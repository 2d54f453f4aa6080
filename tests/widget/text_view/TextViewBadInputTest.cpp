// Control characters, lone surrogates and a 10 MB line are shown and edited without harm.
#include "platform/text/view/TextLayoutManager.h"

#include "TextViewFixture.h"
#include "support/TextViewChecks.h"

#include <QMimeData>
#include <gtest/gtest.h>

namespace {

// Feeds the view text that is awkward to draw or step through: control characters, unpaired
// surrogates and one huge line. The tests check that the text is shown, then send real key presses
// or a paste and compare the stored units and the caret. A stray surrogate already in the storage
// stays as it is, while one that arrives by paste is replaced. Undo is called after nextEvent(),
// which closes the group holding the edits made so far.
TEST(TextViewBadInput, ControlCharactersAreShownAndEditedLikeOthers) {
    const QString text =
        QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b\x01\x1b") + QChar(u'\x7f') + QStringLiteral("\u2028c\f");
    ViewFixture f(text);
    testsupport::expectTextShown(f.view);
    EXPECT_EQ(f.storage.lineCount(), 1) << "only CR and LF break lines";
    f.view.setSelectedRange({1, 0});
    f.key(Qt::Key_Right);
    EXPECT_EQ(f.view.selectedRange(), (TextRange{2, 0}));
    // Left brings the caret back to 1, in front of the NUL, so that Delete removes exactly that
    // character.
    f.key(Qt::Key_Left);
    f.key(Qt::Key_Delete);
    EXPECT_EQ(f.text(), QStringLiteral("ab\x01\x1b") + QChar(u'\x7f') + QStringLiteral("\u2028c\f"));
    f.key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(f.view.caretOffset(), f.storage.length());
    // This also shows that the caret has moved right along the row, so the end is not drawn back
    // at the left edge.
    EXPECT_GT(f.view.caretRectInView(f.storage.length()).x(), f.view.caretRectInView(0).x());
}

TEST(TextViewBadInput, LoneSurrogatesInTheTextAreStepsOfTheirOwn) {
    QString text = QStringLiteral("x?y?z");
    // The "?" are placeholders. The high surrogate at 1 and the low one at 3 have "y" between
    // them, so they cannot form a pair.
    text[1] = QChar(char16_t(0xD800));
    text[3] = QChar(char16_t(0xDC00));
    ViewFixture f(text);
    testsupport::expectTextShown(f.view);
    f.view.setSelectedRange({0, 0});
    for (qsizetype expected = 1; expected <= 5; ++expected) {
        f.key(Qt::Key_Right);
        EXPECT_EQ(f.view.caretOffset(), expected);
    }
    f.view.setSelectedRange({2, 0});
    // Backspace from 2 removes the single unit at 1 and must not take a neighbour with it.
    f.key(Qt::Key_Backspace);
    EXPECT_EQ(f.text().size(), 4);
    EXPECT_EQ(f.text().at(0), u'x');
    EXPECT_EQ(f.text().at(1), u'y');
}

TEST(TextViewBadInput, PastedLoneSurrogatesBecomeReplacementCharacters) {
    ViewFixture f(QStringLiteral("[]"));
    f.view.setSelectedRange({1, 0});
    QString pasted = QStringLiteral("a?b\U0001F600c?\r\nd");
    pasted[1] = QChar(char16_t(0xDFFF));
    // Index 6 is the second "?", since the emoji fills 3 and 4. The valid pair and the CR LF have
    // to come through the paste unchanged.
    pasted[6] = QChar(char16_t(0xD83D));
    auto *data = new QMimeData;
    data->setText(pasted);
    // The clipboard takes ownership of the data, so the test does not delete it.
    QGuiApplication::clipboard()->setMimeData(data);
    f.view.paste();
    EXPECT_EQ(f.text(), QStringLiteral("[a\uFFFDb\U0001F600c\uFFFD\r\nd]"));
    f.nextEvent();
    f.view.undo();
    EXPECT_EQ(f.text(), QStringLiteral("[]"));
}

TEST(TextViewBadInput, ATenMegabyteLineIsShownAndEdited) {
    QString line(10 * 1000 * 1000, u'a');
    for (qsizetype i = 50; i < line.size(); i += 61) line[i] = u' ';
    ViewFixture f(line, QSize(500, 300));
    testsupport::expectTextShown(f.view);
    f.view.setSelectedRange({5000000, 0});
    f.view.scrollRangeToVisible({5000000, 0});
    f.type(QStringLiteral("XYZ"));
    EXPECT_EQ(f.storage.substring({5000000, 3}), QStringLiteral("XYZ"));
    EXPECT_TRUE(f.view.visibleRect().contains(f.view.caretRectInView(f.view.caretOffset()).center()));
    f.key(Qt::Key_End, Qt::ControlModifier);
    f.key(Qt::Key_Backspace);
    // Three typed units less the one removed by Backspace leave two more than at the start.
    EXPECT_EQ(f.storage.length(), 10 * 1000 * 1000 + 2);
    testsupport::expectTextShown(f.view);
    testsupport::expectCaretVisible(f.view);
    f.nextEvent();
    // No nextEvent() came between the typing and the Backspace, so one undo takes back both.
    f.view.undo();
    EXPECT_EQ(f.storage.length(), 10 * 1000 * 1000);
}

} // namespace
