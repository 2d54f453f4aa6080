// Mask support: the masked elements, their masks and the rest are drawn apart and composited.
#include "platform/graphics/SvgRasterizer.h"

#include <QHash>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cmath>
#include <optional>

namespace {

// A node owns its children by value. Split and Masked point into this tree, so it must stay alive
// and unchanged while they are in use.
struct Node {
    QString name; // empty for a text node
    QXmlStreamAttributes attributes;
    QString text;
    QList<Node> children;
};

std::optional<Node> parse(const QByteArray &document) {
    QXmlStreamReader reader(document);
    reader.setNamespaceProcessing(false); // keep xmlns as a plain attribute for re-serialising
    // An artificial parent for the document element, which lets the loop treat every element
    // alike; a valid document leaves it with exactly one child.
    Node root;
    // The stack of open elements. Its pointers survive appends because a list grows only while its
    // earlier children are closed and already off the stack.
    QList<Node *> open{&root};
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            open.last()->children.append(Node{reader.qualifiedName().toString(), reader.attributes(), {}, {}});
            open.append(&open.last()->children.last());
            break;
        case QXmlStreamReader::EndElement: open.removeLast(); break;
        case QXmlStreamReader::Characters:
            // Whitespace between tags is dropped; other text becomes a node without a name.
            if (!reader.isWhitespace()) open.last()->children.append(Node{{}, {}, reader.text().toString(), {}});
            break;
        default: break;
        }
    }
    if (reader.hasError() || root.children.size() != 1) return std::nullopt;
    return root.children.first();
}

// "url(#id)" → "id"
QString maskReference(const Node &node) {
    QString value = node.attributes.value(QStringLiteral("mask")).toString().trimmed();
    if (!value.startsWith(QStringLiteral("url(#")) || !value.endsWith(QLatin1Char(')'))) return {};
    // Five characters go in front and one behind: "url(#m1)" has 8, so mid(5, 2) gives "m1".
    return value.mid(5, value.size() - 6).trimmed();
}

struct Masked {
    QList<const Node *> ancestors;
    const Node *node;
};

struct Split {
    QHash<QString, QList<const Node *>> masks; // id → the mask's ancestors and the mask itself
    QList<Masked> masked;
};

// Walks the tree depth first, with path holding the ancestors of the current node. Descent ends at
// a mask or a masked element, so nothing below either is recorded separately. The path is back to
// its earlier state when the call returns.
void collect(const Node &node, QList<const Node *> &path, Split &split) {
    if (node.name == u"mask") {
        QList<const Node *> chain = path;
        chain.append(&node);
        // If two masks share an id, the later one replaces the earlier.
        split.masks.insert(node.attributes.value(QStringLiteral("id")).toString(), chain);
        return;
    }
    if (!maskReference(node).isEmpty()) {
        split.masked.append({path, &node});
        return;
    }
    path.append(&node);
    for (const Node &child : node.children) collect(child, path, split);
    path.removeLast();
}

// Writes a node and its children, leaving out masks and masked elements.
void writeUnmasked(QXmlStreamWriter &writer, const Node &node) {
    if (node.name.isEmpty()) {
        writer.writeCharacters(node.text);
        return;
    }
    if (node.name == u"mask" || !maskReference(node).isEmpty()) return;
    writer.writeStartElement(node.name);
    writer.writeAttributes(node.attributes);
    for (const Node &child : node.children) writeUnmasked(writer, child);
    writer.writeEndElement();
}

// Ancestors are written with dropMask false because collect() never puts a masked element or a
// mask on the path. The leaf needs true: with its mask attribute left in, a renderer that knows
// masks would apply it a second time.
void writeStart(QXmlStreamWriter &writer, const Node &node, bool dropMask) {
    // Inside <defs> nothing is drawn, so a mask's <defs> ancestor becomes a plain group.
    writer.writeStartElement(node.name == u"defs" || node.name == u"mask" ? QStringLiteral("g") : node.name);
    for (const QXmlStreamAttribute &attribute : node.attributes) {
        if (node.name == u"mask") continue; // id, units and bounds do not apply to a group
        if (dropMask && attribute.qualifiedName() == u"mask") continue;
        writer.writeAttribute(attribute);
    }
}

// The ancestors' start tags, then `leaf` with its content but without its mask, then the ends.
QByteArray documentAlongChain(const QList<const Node *> &ancestors, const Node &leaf) {
    // Keeping the ancestors preserves the view box, transforms and inherited paint, so each layer
    // lines up with the base image. A mask under svg and defs is written as svg, g, g.
    QByteArray out;
    QXmlStreamWriter writer(&out);
    for (const Node *ancestor : ancestors) writeStart(writer, *ancestor, false);
    writeStart(writer, leaf, true);
    for (const Node &child : leaf.children) writeUnmasked(writer, child);
    writer.writeEndElement();
    // The leaf is already closed, so one end tag per ancestor remains.
    for (qsizetype i = 0; i < ancestors.size(); ++i) writer.writeEndElement();
    return out;
}

QImage draw(const QByteArray &document, QSize pixels) {
    QSvgRenderer renderer;
    if (!renderer.load(document) || !renderer.isValid()) return {};
    // applyMask() reads and writes these pixels directly as premultiplied QRgb values, so this
    // format must not change on its own.
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    return image;
}

// Multiplies every pixel of `layer` by the mask's luminance times its alpha.
void applyMask(QImage &layer, const QImage &mask) {
    // Both images must have the same size, because the mask is read at the layer's coordinates.
    // render() draws both at the same pixel size.
    for (int y = 0; y < layer.height(); ++y) {
        auto *target = reinterpret_cast<QRgb *>(layer.scanLine(y));
        const auto *source = reinterpret_cast<const QRgb *>(mask.constScanLine(y));
        for (int x = 0; x < layer.width(); ++x) {
            // Premultiplied, so the luminance already includes the mask's alpha.
            const int coverage = (qRed(source[x]) * 54 + qGreen(source[x]) * 183 + qBlue(source[x]) * 19) >> 8;
            const QRgb p = target[x];
            // The weights sum to 256, so opaque white gives coverage 255 and leaves the pixel
            // unchanged, while black gives 0 and clears it. All four channels are scaled alike,
            // which keeps the pixel premultiplied.
            target[x] = qRgba(qRed(p) * coverage / 255, qGreen(p) * coverage / 255, qBlue(p) * coverage / 255,
                              qAlpha(p) * coverage / 255);
        }
    }
}

} // namespace

// Draws a document without masks in one pass. Otherwise it draws the unmasked rest first, then
// lays each masked element over it in document order, already cut by its mask.
QImage SvgRasterizer::render(const QByteArray &document, QSizeF logicalSize, qreal devicePixelRatio) {
    // The negated comparison also rejects a ratio that is not a number.
    if (logicalSize.isEmpty() || !(devicePixelRatio > 0)) return {};
    // Rounded to whole pixels and at least one: 18 at ratio 1.5 gives 27, and 0.3 at ratio 1 gives
    // 1 instead of an empty image.
    const QSize pixels(qMax(1, int(std::lround(logicalSize.width() * devicePixelRatio))),
                       qMax(1, int(std::lround(logicalSize.height() * devicePixelRatio))));

    QImage result;
    // A plain byte search spares documents without masks the parsing and the extra layers. A match
    // elsewhere, as in a comment, only costs the longer route.
    if (!document.contains("<mask")) {
        result = draw(document, pixels);
    } else {
        const std::optional<Node> root = parse(document);
        if (!root) return {};
        Split split;
        QList<const Node *> path;
        // The collected pointers refer to nodes inside root, which therefore has to outlive the
        // loop below.
        collect(*root, path, split);

        QByteArray base;
        QXmlStreamWriter writer(&base);
        writeUnmasked(writer, *root);
        result = draw(base, pixels);
        // A painter cannot draw on a null image, so a base that fails to render ends the whole
        // call.
        if (result.isNull()) return {};

        QPainter painter(&result);
        for (const Masked &item : std::as_const(split.masked)) {
            QImage layer = draw(documentAlongChain(item.ancestors, *item.node), pixels);
            const auto chain = split.masks.constFind(maskReference(*item.node));
            if (layer.isNull()) continue;
            if (chain == split.masks.constEnd()) continue; // an unknown mask hides its content
            const QList<const Node *> &maskChain = *chain;
            // The last entry of the chain is the mask itself and those before it are its
            // ancestors, so the mask is drawn in its own place in the document.
            const QImage mask =
                draw(documentAlongChain(maskChain.first(maskChain.size() - 1), *maskChain.last()), pixels);
            if (mask.isNull()) continue;
            applyMask(layer, mask);
            painter.drawImage(0, 0, layer);
        }
    }
    // Set only after compositing. With the ratio set earlier, the painter would work in logical
    // units and enlarge the layers, which are sized in pixels.
    if (!result.isNull()) result.setDevicePixelRatio(devicePixelRatio);
    return result;
}
