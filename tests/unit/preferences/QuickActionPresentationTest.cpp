// Titles, symbol names and the drawn-icon documents of the quick actions.
#include "unit/preferences/PrintQt.h"
#include "preferences/QuickActionIconDocument.h"
#include "preferences/QuickActionPresentation.h"
#include "platform/graphics/SymbolImage.h"

#include <gtest/gtest.h>

namespace {

using A = QuickActionIdentifier;

// The help title repeats the short title for six of the eight actions. The two line-removing
// actions add a sentence about undo there, so a change to their short title does not carry over by
// itself.
TEST(QuickActionPresentationTest, titles) {
    const struct {
        A action;
        const char *title, *shortTitle, *helpTitle;
    } cases[] = {
        {A::copy, "Copy Note", "Copy", "Copy"},
        {A::autoPaste, "Toggle Auto Paste", "Auto Paste", "Auto Paste"},
        {A::pin, "Pin Window on Top", "Pin", "Pin"},
        {A::removeEmptyLines, "Remove Empty Lines", "Remove Empty Lines",
         "Remove Empty Lines. Undo restores all removed lines."},
        {A::removeDuplicateLines, "Remove Duplicate Lines", "Remove Duplicate Lines",
         "Remove Duplicate Lines. Undo restores all removed lines."},
        {A::options, "Open Quillet Settings", "Settings", "Settings"},
        {A::newTab, "New Tab", "New Tab", "New Tab"},
        {A::newDocument, "New Document", "New Document", "New Document"},
    };
    for (const auto &c : cases) {
        // The three texts are compared whole, so a change of wording, capitals or the closing full
        // stop has to be made in this table too.
        EXPECT_EQ(QuickActionPresentation::title(c.action), QString::fromLatin1(c.title));
        EXPECT_EQ(QuickActionPresentation::shortTitle(c.action), QString::fromLatin1(c.shortTitle));
        EXPECT_EQ(QuickActionPresentation::helpTitle(c.action), QString::fromLatin1(c.helpTitle));
    }
}

// Calling symbolName without a state gives the active symbol: for pin that is "pin.fill", the same
// as with true, while false gives "pin". Auto Paste and Pin are the two actions whose symbol
// changes with the state; the other rows repeat one name.
TEST(QuickActionPresentationTest, symbolNamesAndStates) {
    const struct {
        A action;
        const char *symbol, *normal, *active;
        // True where the action has an SVG document of its own. The other three actions have no
        // document and are shown here with a symbol name alone.
        bool drawn;
    } cases[] = {
        {A::copy, "square.on.square", "square.on.square", "square.on.square", true},
        {A::autoPaste, "clipboard.fill", "clipboard", "clipboard.fill", true},
        {A::pin, "pin.fill", "pin", "pin.fill", true},
        {A::removeEmptyLines, "xmark", "xmark", "xmark", true},
        {A::removeDuplicateLines, "line.3.horizontal.decrease", "line.3.horizontal.decrease",
         "line.3.horizontal.decrease", false},
        {A::options, "gearshape", "gearshape", "gearshape", true},
        {A::newTab, "plus", "plus", "plus", false},
        {A::newDocument, "plus.square", "plus.square", "plus.square", false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(QuickActionPresentation::symbolName(c.action), QString::fromLatin1(c.symbol));
        EXPECT_EQ(QuickActionPresentation::symbolName(c.action, false), QString::fromLatin1(c.normal));
        EXPECT_EQ(QuickActionPresentation::symbolName(c.action, true), QString::fromLatin1(c.active));
        EXPECT_EQ(QuickActionIconDocument::hasDrawnIcon(c.action), c.drawn) << c.symbol;
        // hasDrawnIcon() and document() must agree: an action that claims a drawn icon has to
        // deliver a document, and one that does not has to return an empty optional.
        EXPECT_EQ(QuickActionIconDocument::document(c.action, false).has_value(), c.drawn) << c.symbol;
        // Every symbol an action can fall back to is bundled.
        EXPECT_TRUE(SymbolImage::exists(QString::fromLatin1(c.normal))) << c.normal;
        EXPECT_TRUE(SymbolImage::exists(QString::fromLatin1(c.active))) << c.active;
    }
}

// The body is compared as exact text, so indentation, attribute order and line breaks count. In
// the mask, white keeps what is drawn and black hides it. The circle's radius of 7.2 against the
// arrow's arc of 5.2 clears a margin of 2 units around the arc. The arrow is drawn after the
// masked group is closed, otherwise the circle would hide it as well.
TEST(QuickActionPresentationTest, autoPasteDocumentText) {
    const QString board =
        QStringLiteral("M6 3H4C2.9 3 2 3.9 2 5V18C2 19.1 2.9 20 4 20H14C15.1 20 16 19.1 16 18V5C16 3.9 15.1 3 14 3H12");
    const QString clip =
        QStringLiteral("M7 1H11C11.55 1 12 1.45 12 2V4C12 4.55 11.55 5 11 5H7C6.45 5 6 4.55 6 4V2C6 1.45 6.45 1 7 1Z");
    // The state changes one thing, the end of the board's path: active closes it with Z and fills
    // it white, inactive leaves it open and unfilled. Mask, clip and arrow are the same in both.
    const auto bodyFor = [&](bool active) {
        return QStringLiteral(
                   "  <defs><mask id=\"captureArrow\" maskUnits=\"userSpaceOnUse\" x=\"0\" y=\"0\" width=\"24\" "
                   "height=\"24\">\n"
                   "    <rect width=\"24\" height=\"24\" fill=\"#FFFFFF\" stroke=\"none\"/>\n"
                   "    <circle cx=\"16.4\" cy=\"16.6\" r=\"7.2\" fill=\"#000000\" stroke=\"none\"/>\n"
                   "  </mask></defs>\n"
                   "  <g mask=\"url(#captureArrow)\">\n"
                   "    <path d=\"") +
               board + (active ? QStringLiteral("Z\" fill=\"#FFFFFF\"/>\n") : QStringLiteral("\" fill=\"none\"/>\n")) +
               QStringLiteral("    <path d=\"") + clip +
               QStringLiteral("\"/>\n"
                              "  </g>\n"
                              "  <path d=\"M20.5 13.3A5.2 5.2 0 1 0 21.4 18M20.5 9.9V13.3H17.1\"/>");
    };
    EXPECT_EQ(QuickActionIconDocument::body(A::autoPaste, false), bodyFor(false));
    EXPECT_EQ(QuickActionIconDocument::body(A::autoPaste, true), bodyFor(true));
}

// document() wraps what body() returns in a 24 by 24 frame and a group that sets the white, round,
// 2 unit wide stroke. The paths can therefore leave out their stroke attributes. The text has no
// newline after the closing tag.
TEST(QuickActionPresentationTest, documentFrameAndSinglePathBodies) {
    const QString document = QString::fromUtf8(*QuickActionIconDocument::document(A::removeEmptyLines, false));
    EXPECT_EQ(
        document,
        QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\" viewBox=\"0 0 24 24\" "
                       "fill=\"none\">\n"
                       "<g stroke=\"#FFFFFF\" stroke-width=\"2\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n"
                       "<path d=\"M6 6L18 18M18 6L6 18\"/>\n"
                       "</g>\n"
                       "</svg>"));
    // The active pin: needle and a filled head, two indented paths.
    const QStringList pinLines = QuickActionIconDocument::body(A::pin, true)->split(QLatin1Char('\n'));
    // This has to be an ASSERT: at(0) and at(1) below need both lines to exist.
    ASSERT_EQ(pinLines.size(), 2);
    EXPECT_EQ(pinLines.at(0), QStringLiteral("  <path d=\"M12 15V22\"/>"));
    // For the head, just the start and the end of the line are fixed, so its outline can be
    // redrawn without touching this test, as long as it stays filled.
    EXPECT_TRUE(pinLines.at(1).startsWith(QStringLiteral("  <path d=\"M")));
    EXPECT_TRUE(pinLines.at(1).endsWith(QStringLiteral("\" fill=\"#FFFFFF\"/>")));
    // A body made of one path starts at the margin, without the two spaces that the lines of the
    // active pin have.
    for (A action : {A::copy, A::pin, A::options}) {
        const QString body = *QuickActionIconDocument::body(action, false);
        EXPECT_TRUE(body.startsWith(QStringLiteral("<path d=\"M")) && body.endsWith(QStringLiteral("\"/>")))
            << body.toStdString();
        // The start and end checks would also pass for two paths in a row; the count rules that
        // out.
        EXPECT_EQ(body.count(QStringLiteral("<path")), 1);
    }
}

} // namespace
