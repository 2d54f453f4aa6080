// TitlebarActionButton: painted by hand so that the fill and the tint follow the state exactly.
#include "titlebar/TitlebarActionButton.h"

#include "platform/core/ThemeWatcher.h"
#include "platform/graphics/SymbolImage.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScopedValueRollback>

namespace {

// Draws a button from a cached palette that is worked out again whenever selection, hover, press
// or the widget's palette changes. Mouse events pass through setStates(), which skips unchanged
// states, while hover reports go separately to a callback. Selection is owned by the caller
// through setActionSelected(); a click leaves it alone, and an outside toggle is undone and turned
// into a click. The contrast reader is one function shared by all buttons.
std::function<bool()> &increaseContrastReader() {
    static std::function<bool()> reader = [] { return ThemeWatcher::shared().increaseContrast(); };
    return reader;
}

} // namespace

// Replaces the reader for every button at once without repainting any. It must be callable, since
// painting a selected button calls it unchecked.
void TitlebarActionButton::setIncreaseContrastReader(std::function<bool()> reader) {
    increaseContrastReader() = std::move(reader);
}

TitlebarActionButton::TitlebarActionButton(QWidget *parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus); // the window's keys stay with the note
    setAttribute(Qt::WA_Hover);
    resolvePalette();
    // A screen reader's toggle action only flips the checked state (QAbstractButton::toggle):
    // put it back and click instead, so the action runs and the state follows its result.
    connect(this, &QAbstractButton::toggled, this, [this] {
        if (m_settingSelection) return;
        {
            // setChecked() emits toggled again; the flag makes that nested call return at once
            // instead of clicking a second time.
            const QScopedValueRollback guard(m_settingSelection, true);
            setChecked(m_actionSelected);
        }
        // nextCheckState() is empty, so this click emits its signals without flipping the checked
        // state again.
        click();
    });
}

void TitlebarActionButton::setTemplateImage(const QImage &image) {
    m_template = image;
    update();
}

void TitlebarActionButton::setHoverTitle(const QString &title) {
    m_hoverTitle = title;
    setAccessibleName(title);
}

void TitlebarActionButton::setActionSelected(bool selected) {
    {
        const QScopedValueRollback guard(m_settingSelection, true);
        // setChecked() has no effect on a button that is not checkable, so this comes first. Both
        // run before the early return below, so a first call with false still turns the button
        // into a toggle.
        setCheckable(true);
        setChecked(selected);
    }
    if (m_actionSelected == selected) return;
    m_actionSelected = selected;
    resolvePalette();
}

void TitlebarActionButton::resolvePalette() {
    m_palette = TitlebarButtonPalette::resolve(palette(), m_actionSelected, m_hovered, m_pressed);
    update();
}

void TitlebarActionButton::setStates(bool hovered, bool pressed) {
    if (m_hovered == hovered && m_pressed == pressed) return;
    m_hovered = hovered;
    m_pressed = pressed;
    resolvePalette();
}

void TitlebarActionButton::reportHover(bool hovering) {
    if (m_hoverStateChanged) m_hoverStateChanged(this, hovering);
}

void TitlebarActionButton::resetHoverState() {
    // The hover report below goes out even when both states were already clear, so a listener may
    // hear false twice.
    setStates(false, false);
    reportHover(false);
}

void TitlebarActionButton::enterEvent(QEnterEvent *event) {
    // A disabled button neither lights up nor reports hover, but leaveEvent() has no such check,
    // so one disabled under the pointer is still cleared.
    if (isEnabled()) {
        setStates(true, m_pressed);
        reportHover(true);
    }
    QAbstractButton::enterEvent(event);
}

void TitlebarActionButton::leaveEvent(QEvent *event) {
    setStates(false, m_pressed);
    reportHover(false);
    QAbstractButton::leaveEvent(event);
}

void TitlebarActionButton::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton) {
        // The pointer is still inside: this takes the tooltip away at once.
        reportHover(false);
        setStates(m_hovered, true);
    }
    QAbstractButton::mousePressEvent(event);
}

void TitlebarActionButton::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() == Qt::MiddleButton) {
        // An empty identifier compares unequal to newTab, so the ellipsis passes on to the base
        // class.
        if (m_identifier == QuickActionIdentifier::newTab && rect().contains(event->position().toPoint())) {
            Q_EMIT newDocumentRequested();
            return;
        }
    }
    // The base class emits clicked here while m_pressed is still true. Hover is then read from the
    // release point, so letting go outside leaves the button unlit.
    QAbstractButton::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) setStates(rect().contains(event->position().toPoint()), false);
}

void TitlebarActionButton::changeEvent(QEvent *event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::EnabledChange) resolvePalette();
    QAbstractButton::changeEvent(event);
}

void TitlebarActionButton::hideEvent(QHideEvent *event) {
    // Without this, a button hidden under the pointer could come back still lit.
    if (m_hovered || m_pressed) resetHoverState();
    QAbstractButton::hideEvent(event);
}

void TitlebarActionButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A 28 by 28 button gets a 24-wide square inset by 2 on each side, with corners of radius 7;
    // smaller buttons shrink the square.
    const qreal side = std::min({qreal(width()), qreal(height()), qreal(24)});
    const QRectF square((width() - side) / 2, (height() - side) / 2, side, side);
    const qreal radius = std::min(side / 2, qreal(7));
    QPainterPath fill;
    fill.addRoundedRect(square, radius, radius);
    painter.fillPath(fill, m_palette.backgroundColor);
    if (m_actionSelected && increaseContrastReader()()) {
        QColor outline = m_palette.iconColor;
        outline.setAlphaF(0.5);
        QPainterPath ring;
        // The half-pixel inset keeps the 1-wide stroke within the filled square.
        ring.addRoundedRect(square.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        painter.strokePath(ring, QPen(outline, 1));
    }
    if (!m_template.isNull()) {
        const QImage image = SymbolImage::tinted(m_template, m_palette.iconColor);
        // Dividing by the pixel ratio gives the logical size: a 32-pixel image at ratio 2 is drawn
        // 16 wide.
        const QSizeF size = QSizeF(image.size()) / image.devicePixelRatio();
        painter.drawImage(QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size), image);
    }
}
