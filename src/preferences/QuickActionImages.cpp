// Drawing and caching the quick-action images.
#include "preferences/QuickActionImages.h"

#include "preferences/QuickActionIconCache.h"
#include "preferences/QuickActionIconDocument.h"
#include "preferences/QuickActionPresentation.h"
#include "platform/graphics/SvgRasterizer.h"

#include <QAction>
#include <QPainter>
#include <QPainterPath>

namespace {
// Produces the pictures of quick actions, from a drawn SVG document when there is one that
// renders, otherwise from a symbol. A plain image is looked up in the cache, made if absent,
// marked as a template and stored. Menu images build on that: the 14-point image is tinted,
// painted onto a 15-point canvas, badged when active, then wrapped as an icon for a menu item.
// Colours are baked in at that moment, so an item needs applyMenuTitle again after its state or
// the appearance changes.
constexpr qreal menuImageSize = 15;
} // namespace

QImage QuickActionImages::image(QuickActionIdentifier action, bool active, qreal pointSize, SymbolWeight weight) {
    // The key carries no weight, so this test alone keeps a request for another weight from
    // receiving or replacing a cached regular image.
    const bool cacheable = QuickActionIconCache::isCacheable(pointSize, weight);
    const QString key = QuickActionIconCache::key(action, pointSize, active);
    if (cacheable)
        if (std::optional<QImage> cached = QuickActionIconCache::find(key)) return *cached;

    QImage result;
    if (const std::optional<QByteArray> document = QuickActionIconDocument::document(action, active)) {
        result = SvgRasterizer::render(*document, QSizeF(pointSize, pointSize), SymbolImage::devicePixelRatio());
        if (!result.isNull()) result.setText(QStringLiteral("Description"), QuickActionPresentation::title(action));
    }
    // Catches both an action without a document and a document that failed to render.
    if (result.isNull())
        result = SymbolImage::image(QuickActionPresentation::symbolName(action, active), pointSize, weight,
                                    QuickActionPresentation::title(action));
    // Marked before it is cached, so a later hit is a template too.
    if (!result.isNull()) SymbolImage::setTemplate(result, true);
    if (cacheable) QuickActionIconCache::insert(key, result);
    return result;
}

QColor QuickActionImages::labelColor(MenuAppearance appearance) {
    // The system's label colours: near-black on light menus, near-white on dark ones.
    return appearance == MenuAppearance::dark ? QColor(255, 255, 255, 217) : QColor(0, 0, 0, 217);
}

QColor QuickActionImages::accentColor(MenuAppearance appearance) {
    return appearance == MenuAppearance::dark ? QColor(10, 132, 255) : QColor(0, 122, 255);
}

QImage QuickActionImages::menuImage(QuickActionIdentifier action, bool active, MenuAppearance appearance) {
    return menuImage(action, active, labelColor(appearance), accentColor(appearance));
}

QImage QuickActionImages::menuImage(QuickActionIdentifier action, bool active, const QColor &label,
                                    const QColor &accent) {
    // The inactive image is used for both states, because in menus the badge alone shows that an
    // action is on.
    const QImage icon = SymbolImage::tinted(image(action, false, 14), label);
    const qreal ratio = SymbolImage::devicePixelRatio();
    // At a ratio of 1.5 this is 22.5, rounded to 23 pixels. With the ratio set on the image, the
    // painting below can stay in points.
    const int pixels = qRound(menuImageSize * ratio);
    QImage result(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    result.setDevicePixelRatio(ratio);
    // A new QImage has undefined pixels, so it must be cleared before anything is blended onto it.
    result.fill(Qt::transparent);

    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF bounds(0, 0, menuImageSize, menuImageSize);
    if (!icon.isNull()) painter.drawImage(bounds, icon);
    if (active) {
        // The badge sits in the lower right corner (y grows downwards here).
        painter.setPen(Qt::NoPen);
        painter.setBrush(accent);
        // The top is 15 - 6.5 = 8.5, so the disc spans 8.5 to 15 both ways and touches the right
        // and bottom edges.
        painter.drawEllipse(QRectF(8.5, menuImageSize - 6.5, 6.5, 6.5));
        QPainterPath check;
        check.moveTo(10.1, menuImageSize - 3.1);
        check.lineTo(11.5, menuImageSize - 1.8);
        check.lineTo(13.2, menuImageSize - 4.5);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::white, 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(check);
    }
    // The painter must let go of the image before it is changed and returned.
    painter.end();
    SymbolImage::setTemplate(result, false);
    return result;
}

QIcon QuickActionImages::menuIcon(QuickActionIdentifier action, bool active, MenuAppearance appearance) {
    return QIcon(QPixmap::fromImage(menuImage(action, active, appearance)));
}

void QuickActionImages::applyMenuTitle(QAction *item, QuickActionIdentifier action, bool active,
                                       MenuAppearance appearance) {
    item->setIcon(menuIcon(action, active, appearance));
    item->setText(QuickActionPresentation::shortTitle(action));
}

QAction *QuickActionImages::menuTitle(QuickActionIdentifier action, bool active, MenuAppearance appearance,
                                      QObject *parent) {
    // The parent owns the item; with a null parent the caller has to delete it.
    auto *item = new QAction(parent);
    applyMenuTitle(item, action, active, appearance);
    return item;
}
