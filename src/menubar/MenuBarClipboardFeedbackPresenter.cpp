// MenuBarClipboardFeedbackPresenter: a small state machine; every step carries the generation it
// belongs to, so a late step of a superseded sequence does nothing.
#include "menubar/MenuBarClipboardFeedbackPresenter.h"

#include "menubar/FeedbackBubbleView.h"
#include "platform/core/MainQueue.h"
#include "platform/windows/StatusItem.h"

#include <QEasingCurve>
#include <QGuiApplication>
#include <QScreen>
#include <QTextBoundaryFinder>
#include <QVariantAnimation>

namespace {

// Turns captured text into a short preview, shows it in a bubble by the tray item, flies the
// bubble into the icon and pulses the icon. The path is show, depart, afterDeparture, pulse, hide,
// with each wait handed to the scheduler. Scheduled work cannot be withdrawn, so show and hide
// raise m_generation, and the steps compare it, and mostly m_phase too, before acting. With
// reduced motion the bubble fades in place and the sequence ends without a pulse.
constexpr int previewLength = 10;
// The window is larger than the plate: room for the shadow and the drop.
constexpr int marginX = 8, marginTop = 6, marginBottom = 10;

int milliseconds(double seconds) { return static_cast<int>(seconds * 1000); }

bool isWhiteSpaceCluster(QStringView cluster) {
    for (const char32_t scalar : cluster.toUcs4())
        if (!QChar::isSpace(scalar) && scalar != 0x85 && scalar != 0x2028 && scalar != 0x2029) return false;
    return true;
}

} // namespace

// The two predicates are asked again during each sequence, so a changed setting applies without
// rebuilding the presenter. An empty scheduler falls back to the main queue.
MenuBarClipboardFeedbackPresenter::MenuBarClipboardFeedbackPresenter(std::function<bool()> reduceMotion,
                                                                     std::function<bool()> reduceTransparency,
                                                                     Scheduler scheduler)
    : m_reduceMotion(std::move(reduceMotion)), m_reduceTransparency(std::move(reduceTransparency)),
      m_scheduler(scheduler ? std::move(scheduler) : Scheduler([](double seconds, std::function<void()> work) {
          MainQueue::after(seconds, std::move(work));
      })) {}

// Hiding also returns a status item still held to its normal frame, so a pulse cut short does not
// leave it enlarged.
MenuBarClipboardFeedbackPresenter::~MenuBarClipboardFeedbackPresenter() { hide(); }

QString MenuBarClipboardFeedbackPresenter::previewText(const QString &text) {
    // Walk by grapheme clusters: a cluster is white space only when all its scalars are.
    QStringList clusters;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    bool pendingSpace = false;
    // A capture of megabytes only needs its first few clusters.
    while (clusters.size() <= previewLength) {
        const qsizetype end = finder.toNextBoundary();
        if (end < 0) break;
        const QStringView cluster = QStringView(text).mid(start, end - start);
        start = end;
        if (isWhiteSpaceCluster(cluster)) {
            // A space is only remembered here and written before the next visible cluster. Leading
            // and trailing white space vanishes and inner runs shrink to one space: "  a\n\n b "
            // gives "a b".
            pendingSpace = !clusters.isEmpty();
            continue;
        }
        if (pendingSpace) clusters.append(QStringLiteral(" "));
        pendingSpace = false;
        clusters.append(cluster.toString());
    }
    // The loop goes on past ten clusters just to learn whether anything follows: "Hello world" has
    // eleven and becomes "Hello worl...", while a text of exactly ten gets no dots.
    if (clusters.size() > previewLength) return clusters.mid(0, previewLength).join(QString()) + QStringLiteral("...");
    return clusters.join(QString());
}

QRect MenuBarClipboardFeedbackPresenter::bubblePlacement(int width, const QRect &button, const QRect &screen) {
    // Centred under the button: a button at x = 100, 24 wide, with a bubble of 80 gives 100 + 12 -
    // 40 = 72.
    int x = button.x() + button.width() / 2 - width / 2;
    int y = button.y() + button.height() + gapBelowButton;
    if (!screen.isEmpty()) {
        x = std::max(x, screen.x() + screenMargin);
        // The right edge is applied last, so it wins when the screen is too narrow for both
        // margins.
        x = std::min(x, screen.x() + screen.width() - width - screenMargin);
        // A tray along the bottom edge: the bubble hangs above the item instead.
        if (y + bubbleHeight > screen.y() + screen.height()) y = button.y() - gapBelowButton - bubbleHeight;
    }
    return {x, y, width, bubbleHeight};
}

// Made on first use and kept through later hides, so the following captures reuse the same window.
void MenuBarClipboardFeedbackPresenter::createBubble() {
    if (m_bubble) return;
    m_bubble = std::make_unique<FeedbackBubbleView>();
    m_bubble->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                             Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus);
    m_bubble->setAttribute(Qt::WA_TranslucentBackground);
    m_bubble->setAttribute(Qt::WA_ShowWithoutActivating);
}

QString MenuBarClipboardFeedbackPresenter::shownText() const { return m_bubble ? m_bubble->text() : QString(); }

bool MenuBarClipboardFeedbackPresenter::isBubbleVisible() const { return m_bubble && m_bubble->isVisible(); }

bool MenuBarClipboardFeedbackPresenter::isBubbleOpaque() const { return m_bubble && m_bubble->isOpaque(); }

void MenuBarClipboardFeedbackPresenter::cancelAnimations() {
    if (m_animation) m_animation->stop();
    if (m_pulseAnimation) m_pulseAnimation->stop();
    // A stopped animation leaves its last values behind; without this reset the next text could
    // appear shrunken or faded.
    if (m_bubble) m_bubble->setFrame(1, 1, 1);
    if (m_statusItem) m_statusItem->setPulseFrame(1, 1);
}

void MenuBarClipboardFeedbackPresenter::show(const QString &text, StatusItem *item) {
    const QString preview = previewText(text);
    // Blank text or an item without a place on screen returns before anything changes, so a bubble
    // already showing carries on.
    if (preview.isEmpty()) return;
    if (!item || item->buttonRect().isNull()) return;
    // Read before the phase is overwritten below. A bubble still holding takes the new text in
    // place and does not drop again.
    const bool settled = m_phase == Phase::holding && isBubbleVisible();
    const quint64 generation = ++m_generation;
    // Must run before m_statusItem is replaced, since it resets the frame of the previous item.
    cancelAnimations();
    m_statusItem = item;

    createBubble();
    m_bubble->setText(preview);
    // Text 90 wide gives a bubble of 110; text 50 wide is raised to the minimum of 80.
    const int width = std::max(m_bubble->textWidth() + 20, 80);
    const QRect button = item->buttonRect();
    const QScreen *screen = QGuiApplication::screenAt(button.center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    m_bubbleRect = bubblePlacement(width, button, screen ? screen->geometry() : QRect());
    // These margins must match the insets in FeedbackBubbleView::paintEvent: a bubble 100 wide
    // gets a window of 116, and the view takes 8 off each side again.
    const QRect window = m_bubbleRect.adjusted(-marginX, -marginTop, marginX, marginBottom);
    // The geometry also differs when a drop was stopped halfway, and this puts the window back at
    // rest.
    if (m_bubble->geometry() != window) m_bubble->setGeometry(window);
    m_destination = button.center();
    m_bubble->setOpaque(m_reduceTransparency());
    m_phase = Phase::holding;

    double holdDelay = 0;
    m_lastShowDropped = !settled && !m_reduceMotion();
    if (m_lastShowDropped) {
        // The hold is counted from the end of the drop, so a dropping bubble rests as long as one
        // that appears in place.
        holdDelay = dropDuration;
        auto *drop = new QVariantAnimation(m_bubble.get());
        drop->setDuration(milliseconds(dropDuration));
        // From 10 points above, 2 points past the resting place, then settled.
        drop->setKeyValueAt(0, -10.0);
        drop->setKeyValueAt(0.75, 2.0);
        drop->setKeyValueAt(1, 0.0);
        drop->setEasingCurve(QEasingCurve::InOutQuad);
        connect(drop, &QVariantAnimation::valueChanged, m_bubble.get(), [this, window](const QVariant &value) {
            m_bubble->move(window.topLeft() + QPoint(0, qRound(value.toDouble())));
        });
        m_animation = drop;
        drop->start(QAbstractAnimation::DeleteWhenStopped);
    }
    if (!m_bubble->isVisible()) m_bubble->show();

    QPointer<MenuBarClipboardFeedbackPresenter> self(this);
    m_scheduler(holdDelay + holdDuration, [self, generation] {
        if (self && self->m_generation == generation) self->depart();
    });
}

void MenuBarClipboardFeedbackPresenter::depart() {
    if (m_phase != Phase::holding || !m_bubble) return;
    m_phase = Phase::departing;
    const quint64 generation = m_generation;
    // Asked once and passed on, so the flight and the step after it agree even if the setting
    // changes in between.
    const bool reduceMotion = m_reduceMotion();
    const double duration = reduceMotion ? reducedDepartureDuration : departureDuration;
    m_lastDepartureDuration = duration;
    m_lastDepartureFlew = !reduceMotion;

    const QRect start = m_bubble->geometry();
    const QPoint travel = m_destination - start.center();
    auto *departure = new QVariantAnimation(m_bubble.get());
    departure->setDuration(milliseconds(duration));
    departure->setStartValue(0.0);
    departure->setEndValue(1.0);
    departure->setEasingCurve(QEasingCurve::InQuad);
    // The share of the progress over which the text fades. With a duration of 0.2 it would be 0.4,
    // so the text is gone at t = 0.4 while the plate still has opacity 0.6.
    const double textFade = 0.08 / duration;
    connect(departure, &QVariantAnimation::valueChanged, m_bubble.get(),
            [this, start, travel, reduceMotion, textFade](const QVariant &value) {
                const double t = value.toDouble();
                if (reduceMotion) {
                    m_bubble->setFrame(1, 1 - t, 1);
                    return;
                }
                m_bubble->move(start.topLeft() + QPoint(qRound(travel.x() * t), qRound(travel.y() * t)));
                // The scale ends at 0.04, not zero; halfway, at t = 0.5, it is 0.52.
                m_bubble->setFrame(1 - 0.96 * t, 1 - t, std::max(0.0, 1 - t / textFade));
            });
    m_animation = departure;
    departure->start(QAbstractAnimation::DeleteWhenStopped);

    QPointer<MenuBarClipboardFeedbackPresenter> self(this);
    // The next step hangs on the scheduler, not on the animation finishing, so stopping the
    // animation does not start a pulse.
    m_scheduler(duration, [self, generation, reduceMotion] {
        if (self) self->afterDeparture(generation, reduceMotion);
    });
}

void MenuBarClipboardFeedbackPresenter::afterDeparture(quint64 generation, bool reduceMotion) {
    if (generation != m_generation || m_phase != Phase::departing) return;
    if (reduceMotion)
        hide();
    else
        pulse(generation, false);
}

// Pulses without a bubble flight. It keeps the current generation, so a later show or hide still
// supersedes it.
void MenuBarClipboardFeedbackPresenter::pulse(StatusItem *item) {
    m_statusItem = item;
    pulse(m_generation, m_reduceMotion());
}

void MenuBarClipboardFeedbackPresenter::pulse(quint64 generation, bool reduceMotion) {
    // The item may be gone by the time the bubble arrives; the sequence then ends here.
    if (!m_statusItem) {
        hide();
        return;
    }
    m_phase = Phase::pulsing;
    if (m_bubble) m_bubble->hide();
    m_lastPulseFaded = reduceMotion;
    auto *pulse = new QVariantAnimation(this);
    pulse->setDuration(milliseconds(pulseDuration));
    pulse->setKeyValueAt(0, 0.0);
    // Out and back in one animation: at the peak the icon is 1.12 times its size or, with reduced
    // motion, at opacity 0.55.
    pulse->setKeyValueAt(0.4, 1.0);
    pulse->setKeyValueAt(1, 0.0);
    pulse->setEasingCurve(QEasingCurve::OutQuad);
    QPointer<StatusItem> item = m_statusItem;
    connect(pulse, &QVariantAnimation::valueChanged, this, [item, reduceMotion](const QVariant &value) {
        if (!item) return;
        const double t = value.toDouble();
        if (reduceMotion)
            item->setPulseFrame(1, 1 - 0.45 * t);
        else
            item->setPulseFrame(1 + 0.12 * t, 1);
    });
    m_pulseAnimation = pulse;
    pulse->start(QAbstractAnimation::DeleteWhenStopped);

    QPointer<MenuBarClipboardFeedbackPresenter> self(this);
    m_scheduler(pulseDuration, [self, generation] {
        if (self && self->m_generation == generation && self->m_phase == Phase::pulsing) self->hide();
    });
}

void MenuBarClipboardFeedbackPresenter::hide() {
    // Raised first, so steps already scheduled find a newer generation and do nothing. The item is
    // let go last because cancelAnimations still needs it to restore the icon.
    ++m_generation;
    cancelAnimations();
    m_phase = Phase::hidden;
    if (m_bubble) {
        m_bubble->hide();
        m_bubble->setText(QString());
    }
    m_statusItem = nullptr;
}
