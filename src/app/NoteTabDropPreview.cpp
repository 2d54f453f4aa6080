// NoteTabDropPreview: two painted chips; colours come from the palette it is shown in, so the
// preview follows the destination window's light or dark look.
#include "app/NoteTabDropPreview.h"

#include "platform/graphics/SymbolImage.h"
#include "preferences/ChromeFont.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Lays out and paints two equal chips, the destination's title on the left and the incoming title
// behind a plus on the right. One pair of static functions turns a size into the chip rectangles,
// and both paintEvent() and shape() use it, so a window masked with shape() matches what is
// painted in it. Colours are read from the palette on each paint and not stored, so a changed
// highlight or palette needs nothing more than update().
constexpr int fontSize = 11;
constexpr qreal highlightBlend = 0.2;

// Moves each channel, alpha included, the given share of the way from one colour to the other: a
// channel at 1.0 blended toward 0.0 by 0.2 gives 0.8. If either colour is invalid the first comes
// back unchanged.
QColor blended(const QColor &from, const QColor &toward, qreal amount) {
    if (!from.isValid() || !toward.isValid()) return from;
    const QColor a = from.toRgb();
    const QColor b = toward.toRgb();
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * amount, a.greenF() + (b.greenF() - a.greenF()) * amount,
                            a.blueF() + (b.blueF() - a.blueF()) * amount,
                            a.alphaF() + (b.alphaF() - a.alphaF()) * amount);
}

// A group for screen readers, named for what a release would do.
class DropPreviewAccessible final : public QAccessibleWidget {
public:
    explicit DropPreviewAccessible(QWidget *preview) : QAccessibleWidget(preview, QAccessible::Grouping) {}
};

QAccessibleInterface *accessibleFactory(const QString &className, QObject *object) {
    // Qt also asks factories about the base class names of an object, so the exact name is
    // compared. A null answer lets it go on to other factories, and the widget test makes the cast
    // below valid.
    if (className == QLatin1String("NoteTabDropPreview") && object && object->isWidgetType())
        return new DropPreviewAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

NoteTabDropPreview::NoteTabDropPreview(const QString &incomingTitle, const QString &destinationTitle, QWidget *parent)
    : QWidget(parent), m_incomingTitle(incomingTitle), m_destinationTitle(destinationTitle) {
    // The factory list is process-wide, so a function-local static registers this one with the
    // first preview built and not again.
    static const bool installed = [] {
        QAccessible::installFactory(&accessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
    setObjectName(QStringLiteral("Quillet.TabDropPreview"));
    setAccessibleName(tr("Drop to add ") + incomingTitle + tr(" as a tab"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFont(ChromeFont::system(fontSize));
}

void NoteTabDropPreview::setHighlighted(bool highlighted) {
    // The merge code passes the armed state on each poll of the pointer; leaving early spares a
    // repaint when nothing changed.
    if (highlighted == m_highlighted) return;
    m_highlighted = highlighted;
    update();
}

QRect NoteTabDropPreview::destinationChip(const QSize &size) {
    // Integer division leaves an odd pixel to the gap: at width 240 each chip is (240 - 3) / 2 =
    // 118 wide, so the gap is 4, while at 241 it is 3. A view narrower than the spacing gets chips
    // of width 0.
    return QRect(0, 0, std::max(0, (size.width() - chipSpacing) / 2), size.height());
}

QRect NoteTabDropPreview::incomingChip(const QSize &size) {
    const int chipWidth = std::max(0, (size.width() - chipSpacing) / 2);
    return QRect(size.width() - chipWidth, 0, chipWidth, size.height());
}

QRect NoteTabDropPreview::destinationChip() const { return destinationChip(size()); }

QRect NoteTabDropPreview::incomingChip() const { return incomingChip(size()); }

QRegion NoteTabDropPreview::shape(const QSize &size) {
    QRegion region;
    for (const QRect &chip : {destinationChip(size), incomingChip(size)}) {
        QPainterPath path;
        path.addRoundedRect(QRectF(chip), chipRadius, chipRadius);
        // A region is made of whole pixels, so the rounded corners come out stepped here, unlike
        // the antialiased ones that are painted.
        region += QRegion(path.toFillPolygon().toPolygon());
    }
    return region;
}

NoteTabDropPreview::ChipStyle NoteTabDropPreview::destinationStyle() const {
    return ChipStyle{palette().color(QPalette::Base), palette().color(QPalette::Mid), 1};
}

NoteTabDropPreview::ChipStyle NoteTabDropPreview::incomingStyle() const {
    const QColor background = palette().color(QPalette::Base);
    const QColor accent = palette().color(QPalette::Highlight);
    if (!m_highlighted) return ChipStyle{background, accent, 1};
    // A fifth of the accent goes into the background: white toward pure blue becomes 204, 204,
    // 255. The border doubles to 2, which paintChip() keeps inside the same rectangle.
    return ChipStyle{blended(background, accent, highlightBlend), accent, 2};
}

void NoteTabDropPreview::changeEvent(QEvent *event) {
    // A palette handed down from the destination (light or dark) repaints the chips in it.
    if (event->type() == QEvent::PaletteChange) update();
    QWidget::changeEvent(event);
}

void NoteTabDropPreview::paintChip(QPainter &painter, const QRect &chip, const ChipStyle &style) {
    // A stroke lies half on each side of its path. Insetting by half the border keeps all of it
    // inside the chip; otherwise the outer half would be cut off at the view's edge.
    const qreal half = style.borderWidth / 2.0;
    QPainterPath path;
    path.addRoundedRect(QRectF(chip).adjusted(half, half, -half, -half), chipRadius, chipRadius);
    painter.fillPath(path, style.background);
    painter.strokePath(path, QPen(style.border, style.borderWidth));
}

void NoteTabDropPreview::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor label = palette().color(QPalette::Text);

    const QRect destination = destinationChip();
    paintChip(painter, destination, destinationStyle());
    // This pen draws the incoming title too, since paintChip() hands strokePath() a pen of its own
    // and leaves the painter's alone.
    painter.setPen(label);
    painter.setFont(ChromeFont::system(fontSize));
    const QRect destinationText = destination.adjusted(chipInset, 0, -chipInset, 0);
    painter.drawText(destinationText, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(m_destinationTitle, Qt::ElideRight, destinationText.width()));

    const QRect incoming = incomingChip();
    paintChip(painter, incoming, incomingStyle());
    QRect incomingText = incoming.adjusted(chipInset, 0, -chipInset, 0);
    const QImage plus = SymbolImage::image(QStringLiteral("plus"), fontSize);
    if (!plus.isNull()) {
        const QSizeF size = plus.deviceIndependentSize();
        // For a chip 30 high, center().y() is 14, so an image 11 high would start at 14.5 - 5.5 =
        // 9.
        const QRectF at(incomingText.left(), incomingText.center().y() + 0.5 - size.height() / 2, size.width(),
                        size.height());
        painter.drawImage(at, SymbolImage::tinted(plus, label));
        // Rounding up keeps the title clear of an image that ends on a fraction of a pixel. In a
        // very narrow chip the left edge can pass the right one, hence the floor of 0 for the
        // width below.
        incomingText.setLeft(int(std::ceil(at.right())) + labelSpacing);
    }
    // Set before fontMetrics() is read, so the title is shortened by the widths of the heavier
    // font.
    painter.setFont(ChromeFont::system(fontSize, QFont::DemiBold));
    painter.drawText(
        incomingText, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        painter.fontMetrics().elidedText(m_incomingTitle, Qt::ElideRight, std::max(0, incomingText.width())));
}
