// A small on/off switch: a checkable button drawn as a track with a sliding knob.
#include "settings/SettingsSwitch.h"

#include <QPainter>
#include <QPainterPath>

// Lets QAbstractButton handle clicks, keys and the checked state, and adds only the look and a
// fixed size. paintEvent() derives everything from the checked, enabled and focus states and the
// palette, so the switch keeps no state of its own.
SettingsSwitch::SettingsSwitch(const QString &accessibleTitle, QWidget *parent) : QAbstractButton(parent) {
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(accessibleTitle);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize SettingsSwitch::sizeHint() const { return {32, 18}; }

void SettingsSwitch::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // One pixel is left free on each side for the focus ring. At 32 by 18 the track is 30 by 16
    // with a radius of 8, which makes its ends half circles.
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = track.height() / 2;
    const QPalette &colors = palette();
    QColor fill = colors.color(QPalette::Highlight);
    if (!isChecked()) {
        // A grey that reads on light and dark backgrounds alike.
        fill = colors.color(QPalette::WindowText);
        fill.setAlphaF(0.22);
    }
    if (!isEnabled()) fill.setAlphaF(0.4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(track, radius, radius);

    const qreal knobSize = track.height() - 4;
    // The knob keeps a gap of 2 to the track. At the hinted size it is 12 wide and starts at x = 3
    // when off and at 31 - 2 - 12 = 17 when on.
    const qreal x = isChecked() ? track.right() - 2 - knobSize : track.left() + 2;
    painter.setBrush(isEnabled() ? QColor(Qt::white) : QColor(235, 235, 235));
    painter.setPen(QPen(QColor(0, 0, 0, 40), 0.5));
    painter.drawEllipse(QRectF(x, track.top() + 2, knobSize, knobSize));
    painter.setPen(Qt::NoPen);

    if (hasFocus()) {
        QPen ring(colors.color(QPalette::Highlight), 2);
        painter.setPen(ring);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(track.adjusted(-0.5, -0.5, 0.5, 0.5), radius, radius);
    }
}
