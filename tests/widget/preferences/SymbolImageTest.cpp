// The bundled symbols and the SVG rasteriser, masks included.
#include "widget/preferences/ImagePixels.h"
#include "unit/preferences/PrintQt.h"
#include "preferences/QuickActionIconDocument.h"
#include "platform/graphics/SvgRasterizer.h"
#include "platform/graphics/SymbolImage.h"

#include <gtest/gtest.h>

namespace {

// Symbols and icon documents are drawn and then judged mainly by their alpha, because a template
// carries its shape there. Single points are sampled with this helper, which takes positions in
// points and scales them by the image's pixel ratio, while whole images are compared by their
// amount of ink. Symbols come by name through SymbolImage; the mask, failure and pixel ratio tests
// hand SVG text straight to SvgRasterizer.
int alphaAt(const QImage &image, qreal x, qreal y) {
    const qreal ratio = image.devicePixelRatio();
    return qAlpha(image.convertToFormat(QImage::Format_ARGB32).pixel(int(x * ratio), int(y * ratio)));
}

TEST(SymbolImageTest, everySymbolTheProgramUsesIsBundledAndDraws) {
    const char *names[] = {"square.on.square",
                           "clipboard",
                           "clipboard.fill",
                           "pin",
                           "pin.fill",
                           "xmark",
                           "line.3.horizontal.decrease",
                           "gearshape",
                           "plus",
                           "plus.square",
                           "ellipsis",
                           "checkmark.circle.fill",
                           "exclamationmark.triangle.fill",
                           "line.3.horizontal",
                           "text.alignleft",
                           "bolt"};
    for (const char *name : names) {
        const QImage image = SymbolImage::image(QString::fromLatin1(name), 24);
        ASSERT_FALSE(image.isNull()) << name;
        EXPECT_TRUE(SymbolImage::isTemplate(image)) << name;
        EXPECT_EQ(image.deviceIndependentSize(), QSizeF(24, 24));
        EXPECT_GT(opaquePixels(image), 20) << name;
    }
    // An unknown name gives a null image and not a placeholder, so callers can tell that a symbol
    // is absent.
    EXPECT_TRUE(SymbolImage::image(QStringLiteral("no.such.symbol"), 24).isNull());
}

// Alpha is summed, not counted by pixel, so a stroke that grows by a fraction of a pixel still
// raises the result through its edge pixels. At 48 by 48 pixels the largest sum is 2304 * 255 =
// 587520, well within an int.
int inkOf(const QImage &image) {
    int sum = 0;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) sum += qAlpha(argb.pixel(x, y));
    return sum;
}

TEST(SymbolImageTest, weightThickensStrokes) {
    const QImage light = SymbolImage::image(QStringLiteral("xmark"), 24, SymbolWeight::light);
    const QImage regular = SymbolImage::image(QStringLiteral("xmark"), 24);
    const QImage bold = SymbolImage::image(QStringLiteral("xmark"), 24, SymbolWeight::bold);
    // The regular image is requested without a weight, so this also fixes where the default lies
    // between light and bold.
    EXPECT_LT(inkOf(light), inkOf(regular));
    EXPECT_LT(inkOf(regular), inkOf(bold));
}

TEST(SymbolImageTest, filledSymbolsKnockOutTheirInnerMark) {
    const QImage check = SymbolImage::image(QStringLiteral("checkmark.circle.fill"), 24);
    EXPECT_GT(alphaAt(check, 12, 5), 200);     // the disc
    // The limits of 200 and 60 leave room for blended edges, where exact values of 255 and 0 could
    // fail.
    EXPECT_LT(alphaAt(check, 10.5, 15.3), 60); // the check, cut out
}

TEST(SymbolImageTest, autoPasteMaskClearsTheArrowCorner) {
    // The size of 24 at a ratio of 1 makes one point one pixel, and fractions are truncated:
    // (14.5, 18.5) reads pixel (14, 18). The document is dereferenced without a check, so it has
    // to exist for this action.
    const QImage image = SvgRasterizer::render(
        *QuickActionIconDocument::document(QuickActionIdentifier::autoPaste, true), QSizeF(24, 24), 1);
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(alphaAt(image, 6, 10), 200);     // the filled board
    EXPECT_LT(alphaAt(image, 14.5, 18.5), 60); // board under the masked circle, around the arrow
    EXPECT_GT(alphaAt(image, 20.5, 11), 200);  // the arrow's stem stays
}

TEST(SymbolImageTest, unreadableDocumentsGiveANullImage) {
    EXPECT_TRUE(SvgRasterizer::render("<svg", QSizeF(24, 24), 1).isNull());
    EXPECT_TRUE(SvgRasterizer::render("not svg at all", QSizeF(24, 24), 1).isNull());
    // The mask element is still open when the svg tag closes, so the XML is not well formed.
    EXPECT_TRUE(SvgRasterizer::render("<svg><mask id=\"m\"></svg>", QSizeF(24, 24), 1).isNull());
    // The document is a readable one here. A default QSizeF is -1 by -1, so it is the invalid size
    // that gives the null image.
    EXPECT_TRUE(
        SvgRasterizer::render(*QuickActionIconDocument::document(QuickActionIdentifier::copy, false), QSizeF(), 1)
            .isNull());
}

TEST(SymbolImageTest, renderHonoursTheDevicePixelRatio) {
    const QImage image =
        SvgRasterizer::render(*QuickActionIconDocument::document(QuickActionIdentifier::pin, false), QSizeF(12, 12), 2);
    // 12 points at a ratio of 2 make 24 pixels. The image carries the ratio itself, which is how
    // its device-independent size comes back as 12.
    EXPECT_EQ(image.size(), QSize(24, 24));
    EXPECT_EQ(image.deviceIndependentSize(), QSizeF(12, 12));
}

TEST(SymbolImageTest, tintKeepsTheShape) {
    const QImage shape = SymbolImage::image(QStringLiteral("plus"), 24);
    const QImage tinted = SymbolImage::tinted(shape, QColor(10, 200, 30));
    EXPECT_FALSE(SymbolImage::isTemplate(tinted));
    EXPECT_EQ(alphaAt(tinted, 12, 12), alphaAt(shape, 12, 12));
    EXPECT_EQ(QColor(tinted.convertToFormat(QImage::Format_ARGB32).pixel(12, 12)).rgb(), QColor(10, 200, 30).rgb());
    // This point lies outside the plus and has to stay clear: the tint colours the shape and does
    // not fill the square around it.
    EXPECT_EQ(alphaAt(tinted, 2, 2), 0);
}

} // namespace
