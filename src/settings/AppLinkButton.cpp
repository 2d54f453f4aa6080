// AppLinkButton: sized from its wrapped title, with at least 20 points of height.
#include "settings/AppLinkButton.h"

#include "preferences/ChromeFont.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <cmath>

namespace {

// Presents a link as wrapped, underlined text inside an abstract button and reports it to
// assistive tools as a link. Layout and painting share one measurement, textBounds: sizeHint takes
// the width from it, heightForWidth the height, and paintEvent centres the same box of text
// vertically. A new width limit, font or palette sends the layout back to sizeHint. The
// constructor registers the accessibility factory, whose interface reads its name and address from
// the link the button stores.
constexpr int leastHeight = 20;
constexpr int fontSize = 11;

// A link for screen readers, pressable like a button.
class AppLinkButtonAccessible final : public QAccessibleWidget {
public:
    explicit AppLinkButtonAccessible(AppLinkButton *button) : QAccessibleWidget(button, QAccessible::Link) {}
    QString text(QAccessible::Text t) const override {
        auto *button = static_cast<AppLinkButton *>(widget());
        if (t == QAccessible::Name) return AppLinks::title(button->link());
        if (t == QAccessible::Value || t == QAccessible::Description) return AppLinks::url(button->link()).toString();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString &name) override {
        // click() takes the same path as a mouse press, so a screen reader's press emits the same
        // signals and does nothing on a disabled button.
        if (name == pressAction())
            static_cast<AppLinkButton *>(widget())->click();
        else
            QAccessibleWidget::doAction(name);
    }
};

QAccessibleInterface *accessibleFactory(const QString &className, QObject *object) {
    // The widget test has to come before the static_cast. Returning null for other classes lets Qt
    // go on to its other factories.
    if (className == QLatin1String("AppLinkButton") && object && object->isWidgetType())
        return new AppLinkButtonAccessible(static_cast<AppLinkButton *>(object));
    return nullptr;
}

} // namespace

AppLinkButton::AppLinkButton(AppLink link, QWidget *parent) : QAbstractButton(parent), m_link(link) {
    // A function-local static is initialised once, so the factory is installed with the first
    // button and not again for later ones.
    static const bool installed = [] {
        QAccessible::installFactory(&accessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
    setText(AppLinks::title(link));
    setToolTip(AppLinks::url(link).toString());
    setFont(ChromeFont::system(fontSize));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void AppLinkButton::setMaximumLayoutWidth(int width) {
    // At least 1, so that a zero or negative width from a layout still leaves a valid width to
    // wrap in.
    m_maximumLayoutWidth = std::max(1, width);
    updateGeometry();
}

QRect AppLinkButton::textBounds(int width) const {
    // Half of the largest int is tall enough not to limit the text, and leaves room for sums on
    // the rectangle's edges without overflow.
    return fontMetrics().boundingRect(QRect(0, 0, width, std::numeric_limits<int>::max() / 2),
                                      Qt::AlignLeft | Qt::TextWordWrap, text());
}

QSize AppLinkButton::sizeHint() const {
    // Measured the way the text is wrapped: the rounded advance can be a pixel short and wrap it.
    const int width = std::min(m_maximumLayoutWidth, textBounds(std::min(m_maximumLayoutWidth, 1 << 20)).width());
    return {width, heightForWidth(width)};
}

int AppLinkButton::heightForWidth(int width) const { return std::max(textBounds(width).height() + 4, leastHeight); }

void AppLinkButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont underlined = font();
    underlined.setUnderline(true);
    painter.setFont(underlined);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Link));
    const QRect bounds = textBounds(width());
    // Text 14 high in a button 20 high starts at 3, leaving equal space above and below.
    painter.drawText(QRect(0, (height() - bounds.height()) / 2, width(), bounds.height()),
                     Qt::AlignLeft | Qt::TextWordWrap, text());
    if (hasFocus() && isActiveWindow()) {
        QPainterPath ring;
        // The pen is 2 wide and centred on the path, so the inset of 1 keeps its outer half inside
        // the widget, where it isn't clipped.
        ring.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 2, 2);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawPath(ring);
    }
}

void AppLinkButton::changeEvent(QEvent *event) {
    // The link colour follows light and dark; the wrapped size follows the font.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) {
        updateGeometry();
        update();
    }
    QAbstractButton::changeEvent(event);
}

void AppLinkButton::focusInEvent(QFocusEvent *event) {
    QAbstractButton::focusInEvent(event);
    // Keyboard focus brings the link, with its focus ring, into view inside a scrolling sidebar.
    for (QWidget *ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget())
        if (auto *scroll = qobject_cast<QScrollArea *>(ancestor)) {
            // The search ends at the nearest scroll area; one further out is not scrolled.
            scroll->ensureWidgetVisible(this, 4, 4);
            break;
        }
}
