// PinnedStatusIndicatorView: the desktop's accent colour, following its changes.
#include "titlebar/PinnedStatusIndicatorView.h"

#include "platform/core/ThemeWatcher.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>

namespace {

// The dot is a picture for screen readers, named for what it means.
class IndicatorAccessible final : public QAccessibleWidget {
public:
    // The Graphic role is fixed here, while the name is answered in text(), so other text requests
    // keep the QAccessibleWidget result.
    explicit IndicatorAccessible(QWidget *view) : QAccessibleWidget(view, QAccessible::Graphic) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return PinnedStatusIndicatorView::tr("Window pinned");
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *accessibleFactory(const QString &className, QObject *object) {
    // Returning null for other class names lets Qt go on to its other factories, so the exact name
    // match keeps this one from taking over other widgets.
    if (className == QLatin1String("PinnedStatusIndicatorView") && object && object->isWidgetType())
        return new IndicatorAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

PinnedStatusIndicatorView::PinnedStatusIndicatorView(QWidget *parent) : QWidget(parent) {
    // A static local is initialised once, so the factory is registered by the first indicator
    // built and not again by later ones.
    static const bool installed = [] {
        QAccessible::installFactory(&accessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
    setFixedSize(sizeHint());
    connect(&ThemeWatcher::shared(), &ThemeWatcher::accentColorChanged, this, qOverload<>(&QWidget::update));
}

// At the fixed 16 by 32 size the left edge is 16 - 5 - 6 = 5 and the top is 16 - 3 = 13.
QRectF PinnedStatusIndicatorView::dotRect() const { return {width() - 5.0 - 6.0, height() / 2.0 - 3.0, 6, 6}; }

QColor PinnedStatusIndicatorView::dotColor() const { return ThemeWatcher::shared().accentColor(palette()); }

void PinnedStatusIndicatorView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(dotColor());
    painter.drawEllipse(dotRect());
}

void PinnedStatusIndicatorView::changeEvent(QEvent *event) {
    // The accent lookup takes this widget's palette, so a palette change can alter the dot even
    // without a signal from ThemeWatcher.
    if (event->type() == QEvent::PaletteChange) update();
    QWidget::changeEvent(event);
}
