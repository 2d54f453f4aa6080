// CopyConfirmationView: layout, colours, and the fade in / hold / fade out sequence.
#include "editor/CopyConfirmationView.h"

#include "platform/core/Appearance.h"
#include "preferences/ChromeFont.h"
#include "platform/graphics/SymbolImage.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>

// Starts hidden and fully transparent, so nothing appears before showConfirmation. The parent is
// watched from here on, because without an anchor the view is centred on the parent and must
// follow its size.
CopyConfirmationView::CopyConfirmationView(QWidget *parent)
    : QWidget(parent), m_effect(new QGraphicsOpacityEffect(this)), m_icon(new QLabel(this)), m_label(new QLabel(this)) {
    // Clicks reach the text below, as if the confirmation were not there.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    m_effect->setOpacity(0);
    setGraphicsEffect(m_effect);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(7);
    layout->setAlignment(Qt::AlignVCenter);
    m_icon->setFixedSize(iconSize, iconSize);
    m_icon->setAlignment(Qt::AlignCenter);
    m_label->setFont(ChromeFont::system(labelSize, QFont::Medium));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    layout->addWidget(m_icon, 0, Qt::AlignVCenter);
    layout->addWidget(m_label, 0, Qt::AlignVCenter);
    applyColors();
    hide();
    if (parent) parent->installEventFilter(this);
}

CopyConfirmationView::~CopyConfirmationView() { m_dismiss.cancel(); }

// The anchor is held weakly: once it is destroyed, m_anchor reads null and reposition falls back
// to the parent.
void CopyConfirmationView::setAnchor(QWidget *anchor) {
    if (m_anchor) m_anchor->removeEventFilter(this);
    m_anchor = anchor;
    if (anchor) anchor->installEventFilter(this);
    reposition();
}

qreal CopyConfirmationView::opacity() const { return m_effect->opacity(); }

// Restarts the whole sequence even when a confirmation is already showing: the old dismissal is
// cancelled, the opacity returns to 0 and the fade-in runs again. The hold is timed from the start
// of the fade-in, so the default 2.0 includes the 0.15 spent fading in.
void CopyConfirmationView::showConfirmation(const QString &message, const QString &symbolName, const QColor &tint,
                                            const QString &imageDescription) {
    m_dismiss.cancel();
    // Both later callbacks capture this number by value. The next call raises m_generation, and
    // callbacks still on their way then do nothing.
    const quint64 generation = ++m_generation;
    m_message = message;
    m_confirmationVisible = true;
    m_label->setText(message);
    const QImage symbol = SymbolImage::image(symbolName, iconSize, SymbolWeight::regular, imageDescription);
    // A missing symbol sets an empty pixmap, so the icon of the previous confirmation does not
    // stay behind.
    m_icon->setPixmap(symbol.isNull() ? QPixmap() : QPixmap::fromImage(SymbolImage::tinted(symbol, tint)));
    m_icon->setAccessibleName(imageDescription);
    adjustSize();
    reposition();
    raise();
    // Stopped before the opacity is set, since a running animation would write its next value over
    // the 0.
    if (m_animation) m_animation->stop();
    m_effect->setOpacity(0);
    show();
    animateOpacity(1, m_timings.fadeIn);
    QPointer<CopyConfirmationView> self(this);
    m_dismiss = MainQueue::after(m_timings.hold, [self, generation] {
        if (self && self->m_generation == generation) self->fadeOut(generation);
    });
}

// The view still counts as visible while it fades; only the end of the animation hides it and
// clears the flag.
void CopyConfirmationView::fadeOut(quint64 generation) {
    QPropertyAnimation *animation = animateOpacity(0, m_timings.fadeOut);
    QPointer<CopyConfirmationView> self(this);
    connect(animation, &QPropertyAnimation::finished, this, [self, generation] {
        // A new confirmation may have started during the fade, and hiding now would cut it short.
        if (!self || self->m_generation != generation) return;
        self->hide();
        self->m_confirmationVisible = false;
        self->m_dismiss = WorkItem();
    });
}

// Starts from the current opacity, so a fade that interrupts another continues without a jump. The
// animation deletes itself when it stops, which is why m_animation is a QPointer and callers
// should not keep the result.
QPropertyAnimation *CopyConfirmationView::animateOpacity(qreal to, double seconds) {
    if (m_animation) m_animation->stop();
    auto *animation = new QPropertyAnimation(m_effect, "opacity", this);
    animation->setDuration(int(seconds * 1000));
    animation->setStartValue(m_effect->opacity());
    animation->setEndValue(to);
    m_animation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    return animation;
}

// Only the horizontal position follows the anchor; the top offset is measured from the parent.
// With an anchor at x 100, 600 wide, and a view 200 wide, x becomes 100 + (600 - 200) / 2 = 300.
void CopyConfirmationView::reposition() {
    QWidget *parent = parentWidget();
    if (!parent) return;
    const QWidget *anchor = m_anchor ? m_anchor.data() : parent;
    // mapTo needs the parent to be an ancestor of the anchor.
    const QRect area = anchor == parent ? parent->rect() : QRect(anchor->mapTo(parent, QPoint(0, 0)), anchor->size());
    const QSize size = sizeHint();
    resize(size);
    move(area.x() + (area.width() - size.width()) / 2, topOffset);
}

// Only the label's colour is stored; the plate's colours are looked up at each paint, so update()
// is enough for them. The label's own palette change does not come back to this view's
// changeEvent, so there is no loop.
void CopyConfirmationView::applyColors() {
    const SemanticColors colors = SemanticColors::forAppearance(AppearancePalette::appearanceOf(palette()));
    QPalette labelPalette = m_label->palette();
    labelPalette.setColor(QPalette::WindowText, colors.label);
    m_label->setPalette(labelPalette);
    update();
}

void CopyConfirmationView::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) applyColors();
}

// Watched events are only observed; they go on to their widget as usual.
bool CopyConfirmationView::eventFilter(QObject *watched, QEvent *event) {
    if ((watched == parentWidget() || watched == m_anchor) &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Move || event->type() == QEvent::LayoutRequest))
        reposition();
    return QWidget::eventFilter(watched, event);
}

void CopyConfirmationView::paintEvent(QPaintEvent *) {
    // A popover-like plate: the window colour, nearly opaque, with a hairline edge.
    const Appearance appearance = AppearancePalette::appearanceOf(palette());
    const SemanticColors colors = SemanticColors::forAppearance(appearance);
    QColor fill = appearance == Appearance::dark ? colors.windowBackground.lighter(115) : colors.windowBackground;
    fill.setAlphaF(0.96);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath plate;
    // The 1-wide pen is centred on the path, so the half-pixel inset puts its outer edge on the
    // widget's edge instead of beyond it.
    plate.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    painter.fillPath(plate, fill);
    painter.setPen(QPen(colors.separator, 1));
    painter.drawPath(plate);
}
