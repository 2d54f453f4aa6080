// The program's links: their addresses, the link button's size and accessibility, and the alert
// when the desktop cannot open one.
#include "settings/AppLink.h"
#include "settings/AppLinkButton.h"
#include "settings/AppLinkFailurePresenter.h"
#include "settings/ExternalURLOpening.h"

#include <QAccessible>
#include <QDialog>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Links are checked from their raw values and addresses to the button that shows them and the
// alert that follows a failed opening. This opener takes the desktop's place: it records the URL
// and answers with its accepts flag, so no browser or mail program starts. AppLinks::open() asks
// the opener first and turns to the presenter when the answer is false; the resulting message box
// is then read through lastAlert(). A window that already has a sheet changes how the next alert
// is shown.
class ScriptedOpener final : public ExternalURLOpening {
public:
    bool openUrl(const QUrl &url) override {
        opened.append(url);
        return accepts;
    }
    bool accepts = true;
    QList<QUrl> opened;
};

TEST(AppLink, RawValuesTitlesAndAddresses) {
    const struct {
        AppLink link;
        const char *raw, *title, *scheme;
    } cases[] = {
        {AppLink::privacyPolicy, "privacyPolicy", "Privacy policy", "https"},
        {AppLink::feedback, "feedback", "Send feedback", "mailto"},
        {AppLink::website, "website", "Website", "https"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(AppLinks::rawValue(c.link), QString::fromLatin1(c.raw));
        // The way back gives an optional, so a raw value that is not recognised fails this
        // comparison as well.
        EXPECT_EQ(AppLinks::fromRawValue(QString::fromLatin1(c.raw)), c.link);
        EXPECT_EQ(AppLinks::title(c.link), QString::fromLatin1(c.title));
        EXPECT_EQ(AppLinks::url(c.link).scheme(), QString::fromLatin1(c.scheme));
    }
    EXPECT_EQ(AppLinks::url(AppLink::privacyPolicy).path(), QStringLiteral("/privacy"));
    EXPECT_EQ(AppLinks::url(AppLink::website).path(), QStringLiteral("/"));
    // The address is built from supportEmail(), which the failure text for this link also uses, so
    // the two cannot name different mailboxes.
    EXPECT_EQ(AppLinks::url(AppLink::feedback).toString(), QStringLiteral("mailto:") + AppLinks::supportEmail());
    // Raw values are matched by case: "website" is one, while "Website" is only the title.
    EXPECT_FALSE(AppLinks::fromRawValue(QStringLiteral("Website")));
}

TEST(AppLinkButton, WrapsAtTheLayoutWidthAndIsNeverLowerThanTwentyPoints) {
    AppLinkButton button(AppLink::privacyPolicy);
    const QSize natural = button.sizeHint();
    EXPECT_GE(natural.height(), 20);
    // Half the natural width leaves no room for the title on one line, so the height has to grow.
    // The size hint must reflect the new limit at once, without a layout pass.
    button.setMaximumLayoutWidth(natural.width() / 2);
    const QSize wrapped = button.sizeHint();
    EXPECT_LE(wrapped.width(), natural.width() / 2);
    EXPECT_GT(wrapped.height(), natural.height());
}

TEST(AppLinkButton, IsALinkForScreenReadersThatCanBePressed) {
    AppLinkButton button(AppLink::website);
    button.show();
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&button);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Link);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Website"));
    // The description holds the address, so a screen reader can tell where the link leads before
    // it is pressed.
    EXPECT_EQ(accessible->text(QAccessible::Description), AppLinks::url(AppLink::website).toString());
    QSignalSpy clicked(&button, &QAbstractButton::clicked);
    ASSERT_NE(accessible->actionInterface(), nullptr);
    // The press takes the accessibility route and still has to arrive as one ordinary click, so
    // code connected to clicked() serves both.
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicked.count(), 1);
}

TEST(AppLinkFailurePresenter, ASheetOnTheWindowUnlessItAlreadyShowsOne) {
    QWidget window;
    window.show();
    ScriptedOpener opener;
    AppLinkFailurePresenter presenter;

    AppLinks::open(AppLink::website, opener, presenter, &window);
    EXPECT_EQ(presenter.lastAlert(), nullptr); // accepted: no alert

    opener.accepts = false;
    AppLinks::open(AppLink::website, opener, presenter, &window);
    QMessageBox *sheet = presenter.lastAlert();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->parentWidget(), &window);
    // Window modality blocks the window the sheet belongs to and leaves other windows usable.
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet->text(), QStringLiteral("Couldn’t open the website."));
    EXPECT_EQ(sheet->informativeText(),
              QStringLiteral("You can visit %1 in your browser.").arg(AppLinks::url(AppLink::website).toString()));
    EXPECT_TRUE(AppLinkFailurePresenter::hasSheet(&window));

    // The window is busy with a sheet: the next alert stands alone.
    AppLinks::open(AppLink::feedback, opener, presenter, &window);
    QMessageBox *alone = presenter.lastAlert();
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->parentWidget(), nullptr);
    // With no parent there is no window to be modal to, so this alert blocks the whole
    // application.
    EXPECT_EQ(alone->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(alone->text(), QStringLiteral("Couldn’t open the feedback link."));
    EXPECT_EQ(alone->informativeText(),
              QStringLiteral("Open your email app and write to %1.").arg(AppLinks::supportEmail()));
    // One accepted and two refused requests: the opener records the URL before it answers, so
    // refusals count too.
    EXPECT_EQ(opener.opened.size(), 3);
    // open() returned while the alerts were still showing, so the test has to close them itself.
    alone->close();
    sheet->close();
}

} // namespace

namespace {

TEST(AppLinkButton, ATitleThatFitsStaysOnOneLine) {
    for (AppLink link : {AppLink::website, AppLink::feedback, AppLink::privacyPolicy}) {
        AppLinkButton button(link);
        // At 10000 pixels these titles have no need to wrap, which makes this the height of one
        // line.
        const int oneLine = button.heightForWidth(10000);
        EXPECT_EQ(button.sizeHint().height(), oneLine) << button.text().toStdString();
        // The limit caps the width and must not cause a break by itself: a title that fits into
        // 148 keeps the height of one line.
        button.setMaximumLayoutWidth(148);
        EXPECT_EQ(button.sizeHint().height(), oneLine) << button.text().toStdString();
    }
}

} // namespace
