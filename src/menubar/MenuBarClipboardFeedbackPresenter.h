// The feedback for each captured text at the tray item: a bubble with the text's first characters
// drops in beside the item, holds, flies into it and the item pulses; or, when asked, only the pulse.
#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <functional>
#include <memory>

class FeedbackBubbleView;
class QVariantAnimation;
class StatusItem;

class MenuBarClipboardFeedbackPresenter final : public QObject {
    Q_OBJECT
public:
    enum class Phase { hidden = 0, holding = 1, departing = 2, pulsing = 3 };
    // Runs work after a delay in seconds; tests pass a clock of their own. Nothing is cancelled:
    // each step checks its generation when it runs.
    using Scheduler = std::function<void(double seconds, std::function<void()> work)>;

    static constexpr int bubbleHeight = 30;
    static constexpr int gapBelowButton = 7;
    static constexpr int screenMargin = 8;
    static constexpr double dropDuration = 0.22;
    static constexpr double holdDuration = 0.8;
    static constexpr double departureDuration = 0.24;
    static constexpr double reducedDepartureDuration = 0.2;
    static constexpr double pulseDuration = 0.22;

    MenuBarClipboardFeedbackPresenter(std::function<bool()> reduceMotion, std::function<bool()> reduceTransparency,
                                      Scheduler scheduler = {});
    ~MenuBarClipboardFeedbackPresenter() override;

    // White space collapsed to single spaces and trimmed; more than 10 characters become the
    // first 10 and "...". Empty for white space only.
    static QString previewText(const QString &text);

    // Shows the preview of text beside the item. Nothing changes for a text of white space only.
    void show(const QString &text, StatusItem *item);
    void pulse(quint64 generation, bool reduceMotion);
    // Pulses the item for the present generation (used when the preview is switched off).
    void pulse(StatusItem *item);
    void hide();

    Phase phase() const { return m_phase; }
    quint64 generation() const { return m_generation; }
    // The bubble's place on the screen (global) and its text, while it is up.
    QRect bubbleRect() const { return m_bubbleRect; }
    QString shownText() const;
    bool isBubbleVisible() const;
    bool isBubbleOpaque() const;
    // Whether the last showing dropped in (false when it replaced the text of a settled bubble).
    bool lastShowDropped() const { return m_lastShowDropped; }
    // The last departure's length in seconds and whether it flew into the item.
    double lastDepartureDuration() const { return m_lastDepartureDuration; }
    bool lastDepartureFlew() const { return m_lastDepartureFlew; }
    bool lastPulseFaded() const { return m_lastPulseFaded; }
    FeedbackBubbleView *bubble() const { return m_bubble.get(); }

    // Where a bubble of `width` goes for a button at `button` on a screen of `screen` (global):
    // centred 7 points below the button (above it when the tray is at the bottom), 8 points inside.
    static QRect bubblePlacement(int width, const QRect &button, const QRect &screen);

private:
    void createBubble();
    void cancelAnimations();
    void depart();
    void afterDeparture(quint64 generation, bool reduceMotion);

    std::function<bool()> m_reduceMotion;
    std::function<bool()> m_reduceTransparency;
    Scheduler m_scheduler;
    std::unique_ptr<FeedbackBubbleView> m_bubble;
    Phase m_phase = Phase::hidden;
    QPointer<StatusItem> m_statusItem;
    QPointer<QVariantAnimation> m_animation;
    QPointer<QVariantAnimation> m_pulseAnimation;
    quint64 m_generation = 0;
    QRect m_bubbleRect;
    QPoint m_destination;
    bool m_lastShowDropped = false;
    double m_lastDepartureDuration = 0;
    bool m_lastDepartureFlew = false;
    bool m_lastPulseFaded = false;
};
