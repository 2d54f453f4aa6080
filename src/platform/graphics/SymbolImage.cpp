// Loading, drawing and tinting the bundled symbols.
#include "platform/graphics/SymbolImage.h"

#include "platform/graphics/SvgRasterizer.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initSymbolResources() { Q_INIT_RESOURCE(quillet_resources); }

namespace {

// The template mark travels in the image's text metadata, so it is kept when the QImage is copied.
const QString templateKey = QStringLiteral("Quillet.Template");

// Factors relative to the regular weight; image() multiplies the base stroke width of 2 by them.
double strokeScale(SymbolWeight weight) {
    switch (weight) {
    case SymbolWeight::ultraLight: return 0.5;
    case SymbolWeight::thin: return 0.65;
    case SymbolWeight::light: return 0.8;
    case SymbolWeight::regular: return 1.0;
    case SymbolWeight::medium: return 1.12;
    case SymbolWeight::semibold: return 1.25;
    case SymbolWeight::bold: return 1.4;
    case SymbolWeight::heavy: return 1.55;
    case SymbolWeight::black: return 1.7;
    }
    return 1.0;
}

QByteArray symbolDocument(const QString &name) {
    // The static initializer registers the resources once, before the first lookup. The comma
    // expression is there only to give the variable a value.
    static const bool registered = (initSymbolResources(), true);
    Q_UNUSED(registered);
    QFile file(SymbolImage::resourcePath(name));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

} // namespace

QString SymbolImage::resourcePath(const QString &name) {
    return QStringLiteral(":/symbols/") + name + QStringLiteral(".svg");
}

// Reads the file through the same route as image(), so an empty file counts as missing in both.
bool SymbolImage::exists(const QString &name) { return !symbolDocument(name).isEmpty(); }

qreal SymbolImage::devicePixelRatio() {
    // The cast gives null without an application object or with a console-only one; the ratio is
    // then 1.
    const auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    return app ? qMax<qreal>(1.0, app->devicePixelRatio()) : 1.0;
}

QImage SymbolImage::image(const QString &name, qreal pointSize, SymbolWeight weight,
                          const QString &accessibilityDescription) {
    // A modifiable copy, since other weights are made by editing its text: bold turns a width of 2
    // into 2.8, and thin into 1.3. Strokes written in any other form keep their width.
    QByteArray document = symbolDocument(name);
    if (document.isEmpty()) return {};
    // Every symbol draws with one stroke-width="2" on its outer group.
    if (weight != SymbolWeight::regular)
        document.replace("stroke-width=\"2\"",
                         "stroke-width=\"" + QByteArray::number(2.0 * strokeScale(weight), 'g', 3) + '"');
    // The point size is scaled by the device ratio: 16 points at ratio 2 give a 32×32 pixel image.
    QImage result = SvgRasterizer::render(document, QSizeF(pointSize, pointSize), devicePixelRatio());
    if (result.isNull()) return {};
    if (!accessibilityDescription.isEmpty()) result.setText(QStringLiteral("Description"), accessibilityDescription);
    setTemplate(result, true);
    return result;
}

void SymbolImage::setTemplate(QImage &image, bool isTemplate) {
    image.setText(templateKey, isTemplate ? QStringLiteral("true") : QString());
}

// Only the exact text "true" counts, so an image that was never marked is no template.
bool SymbolImage::isTemplate(const QImage &image) { return image.text(templateKey) == u"true"; }

QImage SymbolImage::tinted(const QImage &image, const QColor &color) {
    if (image.isNull()) return {};
    QImage result(image.size(), QImage::Format_ARGB32_Premultiplied);
    // Must match the source before painting starts: 32 pixels at ratio 2 are then 16 logical units
    // in both images, and the shape covers the fill exactly.
    result.setDevicePixelRatio(image.devicePixelRatio());
    result.fill(color);
    QPainter painter(&result);
    // Keeps the fill but multiplies it by the alpha of the drawn image, whose own colours are
    // ignored. An opaque colour under a pixel of alpha 128 ends with alpha 128.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(QRectF(QPointF(0, 0), image.deviceIndependentSize()), image);
    painter.end();
    // Of the metadata only the description is carried over, so the template mark stays behind.
    const QString description = image.text(QStringLiteral("Description"));
    if (!description.isEmpty()) result.setText(QStringLiteral("Description"), description);
    return result;
}
