// Find Next/Previous, Use Selection for Find, the find bar's keys, and the ruler slot.
#include "platform/text/view/FindBar.h"
#include "platform/text/view/RulerView.h"
#include "platform/text/core/TextFinder.h"
#include "platform/text/view/TextViewContainer.h"
#include "platform/text/core/TextStorage.h"
#include "platform/text/view/TextView.h"

#include "support/TestSupport.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Member order matters: the view reference is taken from the container, so the container must come
// before it, and the storage comes first so that it outlives the view that points to it.
struct ScrollFixture {
    TextStorage storage;
    TextViewContainer scroll;
    TextView &view = *scroll.textView();

    explicit ScrollFixture(const QString &text) {
        storage.replaceCharacters({0, 0}, text);
        view.setTextStorage(&storage);
        scroll.resize(400, 300);
        scroll.show();
        view.setFocus();
        // The find string is static and shared by every view in the process, so it is reset here
        // to keep one test's search from leaking into the next.
        TextFinder::setFindString(QString());
    }
};

TEST(TextFinder, FindsCaseInsensitivelyAndWrapsBothWays) {
    TextStorage storage;
    // The three matches start at 0, 11 and 23, and the expected ranges below are start and length.
    storage.replaceCharacters({0, 0}, QStringLiteral("Alpha beta ALPHA gamma alpha"));
    using D = TextFinder::Direction;
    const QString needle = QStringLiteral("alpha");
    EXPECT_EQ(TextFinder::find(storage, needle, 0, D::Forward), (TextRange{0, 5}));
    EXPECT_EQ(TextFinder::find(storage, needle, 1, D::Forward), (TextRange{11, 5}));
    // Position 24 is already past the start of the last match at 23, so the search wraps to 0.
    // Backward from 0 wraps the other way, to 23.
    EXPECT_EQ(TextFinder::find(storage, needle, 24, D::Forward), (TextRange{0, 5}));
    EXPECT_EQ(TextFinder::find(storage, needle, 11, D::Backward), (TextRange{0, 5}));
    EXPECT_EQ(TextFinder::find(storage, needle, 0, D::Backward), (TextRange{23, 5}));
    EXPECT_FALSE(TextFinder::find(storage, QStringLiteral("delta"), 0, D::Forward));
    // An empty needle gives no result, not an empty match at the starting position.
    EXPECT_FALSE(TextFinder::find(storage, QString(), 0, D::Forward));
}

TEST(TextFinder, FindsAcrossTheStoragesGap) {
    TextStorage storage;
    // The word occupies 3000 to 3005, so an edit at 3003 falls between "nee" and "dle".
    storage.replaceCharacters({0, 0}, QStringLiteral("x").repeated(3000) + QStringLiteral("needle") +
                                          QStringLiteral("y").repeated(3000));
    storage.replaceCharacters({3003, 0}, QString()); // moves the gap into the word
    // Inserting one character and deleting it again leaves the text as it was, 6006 characters
    // long, but makes real edits inside the word. A search that read the storage as one unbroken
    // block could then miss the match.
    storage.replaceCharacters({3003, 0}, QStringLiteral("-"));
    storage.replaceCharacters({3003, 1}, QString());
    EXPECT_EQ(TextFinder::find(storage, QStringLiteral("NEEDLE"), 0, TextFinder::Direction::Forward),
              (TextRange{3000, 6}));
    EXPECT_EQ(TextFinder::find(storage, QStringLiteral("NEEDLE"), 6006, TextFinder::Direction::Backward),
              (TextRange{3000, 6}));
}

TEST(FindBar, FindKeysUseSelectionAndWrap) {
    // The word appears at 4, 14 and 18 in different case, so each step below also relies on case
    // being ignored.
    ScrollFixture f(QStringLiteral("one Two three two TWO"));
    f.view.setSelectedRange({4, 3});
    // Ctrl+E takes the selection as the find string without moving. Ctrl+G then goes from 4 to 14
    // and 18 and wraps to 4, and adding Shift goes back past the start to 18.
    QTest::keyClick(&f.view, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(TextFinder::findString(), QStringLiteral("Two"));
    QTest::keyClick(&f.view, Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(f.view.selectedRange(), (TextRange{14, 3}));
    QTest::keyClick(&f.view, Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(f.view.selectedRange(), (TextRange{18, 3}));
    QTest::keyClick(&f.view, Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(f.view.selectedRange(), (TextRange{4, 3}));
    QTest::keyClick(&f.view, Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(f.view.selectedRange(), (TextRange{18, 3}));
}

TEST(FindBar, ShowsSearchesAsTypedAndHidesOnEscape) {
    ScrollFixture f(QStringLiteral("apple banana cherry banana"));
    EXPECT_FALSE(f.scroll.isFindBarVisible());
    QTest::keyClick(&f.view, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(f.scroll.isFindBarVisible());
    QLineEdit *field = f.scroll.findBar()->searchField();
    QTest::keyClicks(field, QStringLiteral("BAN"));
    // "banana" starts at 6 and 20. Each typed letter searches again, and the longer text must stay
    // on the match at 6 instead of moving on to 20; only Return steps forward.
    EXPECT_EQ(f.view.selectedRange(), (TextRange{6, 3}));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(f.view.selectedRange(), (TextRange{20, 3}));
    QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(f.view.selectedRange(), (TextRange{6, 3}));
    // The letter is appended, making "BANx", which does not occur in the text.
    QTest::keyClicks(field, QStringLiteral("x"));
    EXPECT_TRUE(f.scroll.findBar()->isNotFound());
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(f.scroll.isFindBarVisible());
    // Closing the bar keeps the last typed text as the shared find string, even though it was not
    // found.
    EXPECT_EQ(TextFinder::findString(), QStringLiteral("BANx"));
    // Escape in the text closes the bar too.
    f.view.performFindPanelAction(TextView::FindAction::ShowFindInterface);
    ASSERT_TRUE(f.scroll.isFindBarVisible());
    QTest::keyClick(&f.view, Qt::Key_Escape);
    EXPECT_FALSE(f.scroll.isFindBarVisible());
}

TEST(FindBar, ActionsAnswerWhatTheyCanDo) {
    ScrollFixture f(QStringLiteral("text"));
    EXPECT_TRUE(f.view.validateFindPanelAction(TextView::FindAction::ShowFindInterface));
    // The insertion point is an empty selection, so there is nothing to use as a find string until
    // two characters are selected below.
    EXPECT_FALSE(f.view.validateFindPanelAction(TextView::FindAction::SetFindString));
    f.view.setSelectedRange({0, 2});
    EXPECT_TRUE(f.view.validateFindPanelAction(TextView::FindAction::SetFindString));
    // A view without a container has nowhere to show a find bar, so the action reports false
    // instead of failing.
    TextView bare;
    EXPECT_FALSE(bare.performFindPanelAction(TextView::FindAction::ShowFindInterface));
}

class CountingRuler : public RulerView {
public:
    using RulerView::RulerView;
    int draws = 0;
    QRectF lastRect;

protected:
    // Draws nothing and only notes that it was asked to, together with the rectangle it received.
    void drawHashMarksAndLabelsInRect(QPainter &, const QRectF &rect) override {
        ++draws;
        lastRect = rect;
    }
};

TEST(RulerView, SitsLeftOfTheViewportAndRedrawsOnScroll) {
    QString text;
    // 500 lines make the text much taller than the 300-pixel container, so scrolling down by 300
    // is possible.
    for (int i = 0; i < 500; ++i) text += QStringLiteral("line\n");
    ScrollFixture f(text);
    auto *ruler = new CountingRuler(&f.scroll);
    f.scroll.setVerticalRulerView(ruler);
    f.scroll.setRulersVisible(true);
    // The viewport starts where the ruler ends, so 28 is the default thickness. Changing the
    // thickness to 40 moves it at once.
    EXPECT_EQ(f.view.viewport()->x(), 28);
    EXPECT_EQ(ruler->geometry(), QRect(0, f.view.viewport()->y(), 28, f.view.viewport()->height()));
    ruler->setRuleThickness(40);
    EXPECT_EQ(f.view.viewport()->x(), 40);
    // grab() renders the widget immediately, so the count can be read without waiting for a paint
    // event.
    ruler->grab();
    const int draws = ruler->draws;
    f.view.setScrollOrigin(QPointF(0, 300));
    ruler->grab();
    EXPECT_GT(ruler->draws, draws);
    // The ruler itself does not scroll, so the scroll offset is subtracted: 310 in the text less
    // 300 gives 10.
    EXPECT_DOUBLE_EQ(ruler->convertFromClientView(QPointF(3, 310)).y(), 10);
    f.scroll.setRulersVisible(false);
    // Hiding the rulers gives their width back to the text.
    EXPECT_EQ(f.view.viewport()->x(), 0);
    EXPECT_FALSE(ruler->isVisible());
}

} // namespace
