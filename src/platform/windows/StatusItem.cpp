// StatusItem over QSystemTrayIcon.
#include "platform/windows/StatusItem.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QDebug>

namespace {
// The pointer square is about the size of a tray icon, so a click near the item counts as on it.
constexpr int pointerRectSize = 24;
} // namespace

// Shows a drawn icon in the system tray and turns clicks on it into the activated signal with an
// anchor rectangle and a time. The tray's click handler stores the pointer square, asks buttonRect
// for the anchor and passes it to activate, which records both values and emits. Colour changes
// and pulse frames both end in applyIcon, which redraws the icon through iconImage and hands it to
// the tray.
StatusItem::StatusItem(QObject *parent) : QObject(parent), m_tray(std::make_unique<QSystemTrayIcon>()) {
    static bool reported = false;
    if (!QSystemTrayIcon::isSystemTrayAvailable() && !reported) {
        reported = true;
        qInfo("quillet: no system tray on this desktop; the tray item appears when one starts");
    }
    m_tray->setToolTip(QStringLiteral("Quillet"));
    applyIcon();
    connect(m_tray.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // A second click soon after the first comes as a double click; it is a click all the same.
        if (reason != QSystemTrayIcon::Trigger && reason != QSystemTrayIcon::DoubleClick) return;
        // Must come before buttonRect(), which falls back to this square when the tray reports no
        // geometry.
        m_pointerRect = pointerRect(QCursor::pos());
        activate(buttonRect());
    });
    m_tray->show();
}

StatusItem::~StatusItem() { m_tray->hide(); }

// Stores the anchor and time before emitting, so a slot that asks lastActivationTime() gets the
// same value as the signal's timestamp.
void StatusItem::activate(const QRect &anchor) {
    m_pointerRect = anchor;
    m_lastActivationTime = uptime();
    Q_EMIT activated(anchor, m_lastActivationTime);
}

// The clock starts at the first call and never gives a negative time, so the initial -1 of
// m_lastActivationTime matches no real activation.
double StatusItem::uptime() {
    static QElapsedTimer clock = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

// A pointer at (100, 50) gives a square from (88, 38), 24 on each side.
QRect StatusItem::pointerRect(const QPoint &pointer) {
    return {pointer.x() - pointerRectSize / 2, pointer.y() - pointerRectSize / 2, pointerRectSize, pointerRectSize};
}

// Before any activation, and without tray geometry, the result is a null rectangle.
QRect StatusItem::buttonRect() const {
    const QRect geometry = m_tray->geometry();
    if (geometry.isValid() && !geometry.isEmpty()) return geometry;
    return m_pointerRect;
}

QString StatusItem::toolTip() const { return m_tray->toolTip(); }

bool StatusItem::isTrayAvailable() const { return QSystemTrayIcon::isSystemTrayAvailable(); }

// A real change redraws at full size and opacity, replacing any pulse frame on show.
void StatusItem::setDark(bool dark) {
    if (dark == m_dark) return;
    m_dark = dark;
    applyIcon();
}

// The frame stays until the next redraw, so a pulse has to end with scale 1 and opacity 1.
void StatusItem::setPulseFrame(qreal scale, qreal opacity) { applyIcon(scale, opacity); }

void StatusItem::applyIcon(qreal scale, qreal opacity) {
    const QColor stroke = m_dark ? QColor(0xf2, 0xf2, 0xf2) : QColor(0x1d, 0x1d, 0x1f);
    QIcon icon;
    // Trays ask for various sizes; give crisp ones for the common scales.
    for (const qreal ratio : {1.0, 2.0}) icon.addPixmap(QPixmap::fromImage(iconImage(stroke, ratio, scale, opacity)));
    m_tray->setIcon(icon);
}

QImage StatusItem::iconImage(const QColor &stroke, qreal devicePixelRatio, qreal scale, qreal opacity) {
    const int pixels = qRound(iconPoints * devicePixelRatio);
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    // Set before the painter opens, so drawing uses 18 points whatever the pixel count: ratio 2
    // gives 36 pixels.
    image.setDevicePixelRatio(devicePixelRatio);
    // A new QImage holds uninitialised pixels.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity);
    // Drawn in points with y upwards, as the artwork was measured.
    painter.translate(iconPoints / 2.0, iconPoints / 2.0);
    // Between the two translations this scales about the centre (9, 9); at 0.5 the 18-point square
    // covers 4.5 to 13.5.
    painter.scale(scale, scale);
    painter.translate(-iconPoints / 2.0, -iconPoints / 2.0);
    // Together with the negative scale this maps y to 18 - y, so the text line at 11.695 lands
    // 6.305 below the top.
    painter.translate(0, iconPoints);
    painter.scale(1, -1);
    QPen pen(stroke, 1.15, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(2, 2, 14, 14), 3, 3);
    painter.drawLine(QPointF(5.4, 11.695), QPointF(12.6, 11.695));
    painter.drawLine(QPointF(5.4, 9.215), QPointF(12.6, 9.215));
    // The last text line stops at 9.4 to leave room for the caret at 10.68.
    painter.drawLine(QPointF(5.4, 6.735), QPointF(9.4, 6.735));
    painter.drawLine(QPointF(10.68, 6.055), QPointF(10.68, 7.815));
    return image;
}
