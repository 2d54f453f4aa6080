// Quick-action images: drawn icons and symbols, the cache, and the tinted menu images.
#include "widget/preferences/ImagePixels.h"
#include "unit/preferences/PrintQt.h"
#include "preferences/QuickActionIconCache.h"
#include "preferences/QuickActionImages.h"
#include "preferences/QuickActionPresentation.h"
#include "platform/graphics/SymbolImage.h"

#include <QAction>
#include <gtest/gtest.h>

namespace {

using A = QuickActionIdentifier;

// An action is followed from its identifier to the picture shown for it: image() gives a template
// of the requested size, menuImage() a picture in its final colours, and the menu title calls put
// text and icon on a QAction. Some results of image() are kept in QuickActionIconCache, which is
// reached through static calls and is not cleared between these tests. Entries can therefore
// outlive the test that made them, and the checks for absent keys hold as long as nothing in the
// process stores those keys.
TEST(QuickActionImagesTest, everyActionHasATemplateImageOfThePointSize) {
    for (A action : allQuickActions()) {
        for (bool active : {false, true}) {
            const QImage image = QuickActionImages::image(action, active, 14);
            ASSERT_FALSE(image.isNull()) << rawValue(action).toStdString();
            EXPECT_EQ(image.deviceIndependentSize(), QSizeF(14, 14));
            EXPECT_TRUE(SymbolImage::isTemplate(image));
            // An image that is not null can still be blank, so a minimum of ink is required too.
            EXPECT_GT(opaquePixels(image), 10) << rawValue(action).toStdString();
            EXPECT_EQ(image.text(QStringLiteral("Description")), QuickActionPresentation::title(action));
        }
    }
}

TEST(QuickActionImagesTest, pinStatesDifferAndAreCachedUnderTheirKeys) {
    const QImage active = QuickActionImages::image(A::pin, true, 14);
    const QImage normal = QuickActionImages::image(A::pin, false, 14);
    EXPECT_GT(opaquePixels(active), opaquePixels(normal)); // filled head versus outline
    // A key joins the action's raw value, the size with one decimal and the active flag, so the
    // two pin states need separate entries.
    EXPECT_TRUE(QuickActionIconCache::contains(QStringLiteral("pin:14.0:true")));
    EXPECT_TRUE(QuickActionIconCache::contains(QStringLiteral("pin:14.0:false")));
    // Equal cacheKey() values mean that both QImages share the same data, which an identical
    // picture drawn a second time would not.
    EXPECT_EQ(QuickActionImages::image(A::pin, true, 14).cacheKey(), active.cacheKey());
}

TEST(QuickActionImagesTest, onlyRegularTwelveAndFourteenAreCached) {
    // The results are dropped because what counts is what the calls leave in the cache. Sizes 13
    // and 12.5 do not qualify, the third call fails by its weight, and the fourth qualifies.
    QuickActionImages::image(A::copy, false, 13);
    QuickActionImages::image(A::copy, false, 12.5);
    QuickActionImages::image(A::removeEmptyLines, true, 12, SymbolWeight::medium);
    QuickActionImages::image(A::removeEmptyLines, false, 12);
    EXPECT_FALSE(QuickActionIconCache::contains(QStringLiteral("copy:13.0:false")));
    EXPECT_FALSE(QuickActionIconCache::contains(QStringLiteral("copy:12.5:false")));
    // The key has no part for the weight, so a medium image stored under it would be handed to
    // callers that ask for the regular one.
    EXPECT_FALSE(QuickActionIconCache::contains(QStringLiteral("removeEmptyLines:12.0:true")));
    EXPECT_TRUE(QuickActionIconCache::contains(QStringLiteral("removeEmptyLines:12.0:false")));
    // Built anew each time, and a medium image never comes from the regular entry.
    const QImage first = QuickActionImages::image(A::copy, false, 13);
    EXPECT_NE(QuickActionImages::image(A::copy, false, 13).cacheKey(), first.cacheKey());
    const QImage regular = QuickActionImages::image(A::options, false, 14);
    EXPECT_EQ(QuickActionImages::image(A::options, false, 14).cacheKey(), regular.cacheKey());
    EXPECT_NE(QuickActionImages::image(A::options, false, 14, SymbolWeight::medium).cacheKey(), regular.cacheKey());
    // A key can be formed for 12.5 although that size is not stored: building the key and deciding
    // to store are separate steps.
    EXPECT_EQ(QuickActionIconCache::key(A::autoPaste, 12.5, false), QStringLiteral("autoPaste:12.5:false"));
}

TEST(QuickActionImagesTest, symbolActionsUseTheirSymbol) {
    for (const auto &[action, symbol] :
         {std::pair{A::newTab, "plus"}, std::pair{A::removeDuplicateLines, "line.3.horizontal.decrease"},
          std::pair{A::newDocument, "plus.square"}}) {
        // The active flag is true below, yet the plain symbol is expected. Both images are
        // converted to one format first, so the comparison is about pixels and not about how they
        // are stored.
        const QImage expected = SymbolImage::image(QString::fromLatin1(symbol), 12);
        const QImage image = QuickActionImages::image(action, true, 12);
        EXPECT_EQ(image.convertToFormat(QImage::Format_ARGB32), expected.convertToFormat(QImage::Format_ARGB32))
            << symbol;
    }
}

TEST(QuickActionImagesTest, menuImageIsTintedWithTheLabelColour) {
    const QImage image = QuickActionImages::menuImage(A::copy, false, MenuAppearance::dark);
    EXPECT_EQ(image.deviceIndependentSize(), QSizeF(15, 15));
    EXPECT_FALSE(SymbolImage::isTemplate(image));
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    int labelPixels = 0;
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb p = argb.pixel(x, y);
            // Faint edge pixels give an imprecise colour when read back, so the colour check is
            // limited to pixels with clear coverage.
            if (qAlpha(p) > 100) {
                ++labelPixels;
                EXPECT_GT(qRed(p), 240); // white-ish on a dark menu
            }
        }
    // Without this count an empty image would pass, as no pixel would reach the colour check.
    EXPECT_GT(labelPixels, 10);
    const QImage light =
        QuickActionImages::menuImage(A::copy, false, MenuAppearance::light).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < light.height(); ++y)
        for (int x = 0; x < light.width(); ++x)
            if (qAlpha(light.pixel(x, y)) > 100) {
                EXPECT_LT(qRed(light.pixel(x, y)), 20);
            }
}

TEST(QuickActionImagesTest, activeMenuImageCarriesTheAccentBadge) {
    const QColor accent(255, 0, 0);
    const QImage active = QuickActionImages::menuImage(A::autoPaste, true, Qt::black, accent);
    const QImage normal = QuickActionImages::menuImage(A::autoPaste, false, Qt::black, accent);
    // The positions below are in points and are scaled and truncated to pixels: at a ratio of 2,
    // (11.75, 9.3) reads pixel (23, 18).
    const qreal ratio = active.devicePixelRatio();
    // The badge's centre in the lower right corner: accent where the check does not pass.
    const QRgb badge = active.convertToFormat(QImage::Format_ARGB32).pixel(int(11.75 * ratio), int(9.3 * ratio));
    // A QColor built from a QRgb ignores its alpha, so this compares the colour alone.
    EXPECT_EQ(QColor(badge).rgb(), accent.rgb());
    const QRgb checkMark = active.convertToFormat(QImage::Format_ARGB32).pixel(int(11.5 * ratio), int(13.1 * ratio));
    // Green separates the stroke from the badge: the accent has 0 and white has 255, so a value
    // above 150 is mostly stroke even where the edge is blended.
    EXPECT_GT(qGreen(checkMark), 150); // white stroke over red
    EXPECT_NE(active, normal);
}

TEST(QuickActionImagesTest, menuTitleOnAnAction) {
    QAction item;
    QuickActionImages::applyMenuTitle(&item, A::autoPaste, true, MenuAppearance::light);
    EXPECT_EQ(item.text(), QStringLiteral("Auto Paste"));
    EXPECT_FALSE(item.icon().isNull());
    // The action is made without a parent, so the unique_ptr is what deletes it.
    std::unique_ptr<QAction> made(QuickActionImages::menuTitle(A::options, false, MenuAppearance::dark, nullptr));
    EXPECT_EQ(made->text(), QStringLiteral("Settings"));
}

} // namespace
