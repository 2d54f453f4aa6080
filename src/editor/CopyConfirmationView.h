// The small confirmation that floats over the top of the note ("Copied to Clipboard") and fades away.
#pragma once

#include "platform/core/MainQueue.h"

#include <QPointer>
#include <QWidget>

class QGraphicsOpacityEffect;
class QLabel;
class QPropertyAnimation;

// A child of the editor's view, centred over an anchor widget and 14 points below the top. Mouse
// events go through it to whatever lies below. Every confirmation shown takes a new generation;
// the delayed fade-out and the hiding after it act only while their generation is still the
// newest, so a second confirmation gets its full time.
class CopyConfirmationView final : public QWidget {
    Q_OBJECT

public:
    struct Timings {
        double fadeIn = 0.15;
        double hold = 2.0;
        double fadeOut = 0.2;
    };
    static constexpr int cornerRadius = 9;
    static constexpr int topOffset = 14;
    static constexpr int iconSize = 16;
    static constexpr int labelSize = 13; // pixels

    explicit CopyConfirmationView(QWidget *parent);
    ~CopyConfirmationView() override;
    Q_DISABLE_COPY_MOVE(CopyConfirmationView)

    // The widget it is centred on horizontally (the scroll view); the parent when none.
    void setAnchor(QWidget *anchor);
    void setTimings(const Timings &timings) { m_timings = timings; }

    // The symbol is tinted; imageDescription is the icon's accessible text.
    void showConfirmation(const QString &message, const QString &symbolName, const QColor &tint,
                          const QString &imageDescription);

    QString message() const { return m_message; }
    bool isConfirmationVisible() const { return m_confirmationVisible; }
    quint64 generation() const { return m_generation; }
    bool hasPendingDismissal() const { return m_dismiss.isValid() && !m_dismiss.isCancelled(); }
    qreal opacity() const;
    QLabel *iconLabel() const { return m_icon; }
    QLabel *textLabel() const { return m_label; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reposition();
    void applyColors();
    void fadeOut(quint64 generation);
    QPropertyAnimation *animateOpacity(qreal to, double seconds);

    QGraphicsOpacityEffect *m_effect = nullptr;
    QLabel *m_icon = nullptr;
    QLabel *m_label = nullptr;
    QPointer<QWidget> m_anchor;
    QPointer<QPropertyAnimation> m_animation;
    WorkItem m_dismiss;
    Timings m_timings;
    quint64 m_generation = 0;
    QString m_message;
    bool m_confirmationVisible = false;
};
