// TitleBar: lays out its parts and reports clicks and drags; the frame decides what they do.
#include "platform/windows/TitleBar.h"

#include "platform/core/Appearance.h"
#include "platform/windows/WindowButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

// Builds a fixed-height bar with the window buttons on the left, a centred title that takes the
// spare width, and accessories on the right. Button clicks are passed on as signals, and
// left-button presses on the bar become a sequence of drag signals in global coordinates. One
// flag, set on press and cleared on release or double click, decides whether moves and releases
// are reported. The title's colour is worked out again whenever the activation or the palette
// changes.
TitleBar::TitleBar(QWidget *parent)
    : QWidget(parent), m_close(new WindowButton(WindowButton::Kind::close, this)),
      m_minimize(new WindowButton(WindowButton::Kind::minimize, this)),
      m_zoom(new WindowButton(WindowButton::Kind::zoom, this)), m_title(new QLabel(this)),
      m_accessoryLayout(new QHBoxLayout) {
    setFixedHeight(32);
    setAutoFillBackground(false);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->setSpacing(2);
    layout->addWidget(m_close);
    layout->addWidget(m_minimize);
    layout->addWidget(m_zoom);
    layout->addSpacing(8);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setTextFormat(Qt::PlainText);
    // A long title shrinks before the buttons or the accessories do.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Presses on the title fall through to the bar, so a drag or double click can begin there too.
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(m_title, 1);
    m_accessoryLayout->setContentsMargins(0, 0, 0, 0);
    m_accessoryLayout->setSpacing(4);
    layout->addLayout(m_accessoryLayout);
    connect(m_close, &QPushButton::clicked, this, &TitleBar::closeClicked);
    connect(m_minimize, &QPushButton::clicked, this, &TitleBar::minimizeClicked);
    connect(m_zoom, &QPushButton::clicked, this, &TitleBar::zoomClicked);
    updateTitleColor();
}

void TitleBar::setTitle(const QString &title, bool edited) {
    // An edited "Notes" is shown as "Notes — Edited"; the marker is part of the label's text, so
    // shownTitle returns it as well.
    m_title->setText(edited ? title + QStringLiteral(" \u2014 ") + tr("Edited") : title);
}

QString TitleBar::shownTitle() const { return m_title->text(); }

// Reads the label's own palette, so the result is the dimmed colour while the frame is inactive.
QColor TitleBar::titleColor() const { return m_title->palette().color(QPalette::WindowText); }

void TitleBar::addAccessory(QWidget *accessory) {
    // A null or already added accessory changes nothing, so each appears once.
    if (!accessory || m_accessories.contains(accessory)) return;
    m_accessories.append(accessory);
    m_accessoryLayout->addWidget(accessory);
    // A widget handed back by removeAccessory was hidden explicitly and would stay so without
    // this.
    accessory->show();
}

void TitleBar::removeAccessory(QWidget *accessory) {
    // A widget that was not added here is left untouched, keeping its parent and visibility.
    if (!m_accessories.removeOne(accessory)) return;
    m_accessoryLayout->removeWidget(accessory);
    accessory->hide();
    accessory->setParent(nullptr);
}

void TitleBar::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const QPalette &colors = palette();
    const bool dark = AppearancePalette::appearanceOf(colors) == Appearance::dark;
    const QColor window = colors.color(QPalette::Window);
    painter.fillRect(rect(), dark ? window.lighter(118) : window.darker(104));
    // A one-pixel line along the bottom edge, at y = 31 for the height of 32.
    painter.fillRect(QRect(0, height() - 1, width(), 1), colors.color(QPalette::Mid));
}

void TitleBar::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    m_pressed = true;
    // Global positions do not depend on where the bar is, so they still compare correctly when the
    // frame moves under the pointer.
    Q_EMIT dragPressed(event->globalPosition().toPoint());
}

void TitleBar::mouseMoveEvent(QMouseEvent *event) {
    // Both checks are needed: the press must have begun on this bar, and the left button must
    // still be down.
    if (m_pressed && (event->buttons() & Qt::LeftButton)) Q_EMIT dragMoved(event->globalPosition().toPoint());
}

void TitleBar::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton || !m_pressed) return QWidget::mouseReleaseEvent(event);
    m_pressed = false;
    Q_EMIT dragReleased(event->globalPosition().toPoint());
}

void TitleBar::mouseDoubleClickEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(event);
    // The second press of a double click is not the start of a drag.
    m_pressed = false;
    Q_EMIT doubleClicked();
}

bool TitleBar::event(QEvent *event) {
    // The frame's activation reaches its children as these two events.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) updateTitleColor();
    return QWidget::event(event);
}

void TitleBar::changeEvent(QEvent *event) {
    if (event->type() == QEvent::PaletteChange) updateTitleColor();
    QWidget::changeEvent(event);
}

void TitleBar::updateTitleColor() {
    // Inactive frames draw their title and buttons dimmer.
    QPalette labelColors = palette();
    if (!isActiveWindow())
        labelColors.setColor(QPalette::WindowText, palette().color(QPalette::Disabled, QPalette::WindowText));
    m_title->setPalette(labelColors);
    update();
}
