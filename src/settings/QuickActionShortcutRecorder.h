// The field that shows a quick action's shortcut and records a new one: a click, Space or Return
// starts recording, the next key with modifiers is offered to the commit handler, Delete removes
// the shortcut and Escape cancels.
#pragma once

#include "preferences/QuickActionShortcut.h"
#include "preferences/ShortcutDisplay.h"

#include <QWidget>
#include <functional>
#include <optional>

class QuickActionShortcutRecorder final : public QWidget {
    Q_OBJECT
public:
    // Answers a rejection message, or nothing when the candidate (none = remove) is accepted.
    using CommitHandler = std::function<std::optional<QString>(const std::optional<QuickActionShortcut> &)>;
    using InvalidShortcutHandler = std::function<void(const QString &message)>;

    explicit QuickActionShortcutRecorder(QWidget *parent = nullptr);
    ~QuickActionShortcutRecorder() override;

    const std::optional<QuickActionShortcut> &shortcut() const { return m_shortcut; }
    void setShortcut(const std::optional<QuickActionShortcut> &shortcut);
    void setCommitHandler(CommitHandler handler) { m_commitHandler = std::move(handler); }
    void setInvalidShortcutHandler(InvalidShortcutHandler handler) { m_invalidShortcutHandler = std::move(handler); }

    bool isRecording() const { return m_recording; }
    // Answers whether recording started (not when disabled, hidden or already recording).
    bool startRecording();
    void stopRecording();

    // What the field shows and what screen readers hear.
    QString displayText() const;
    QString accessibleValue() const;
    static QString invalidKeyMessage(ShortcutDisplayStyle style = ShortcutDisplay::platformStyle());

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void recordingChanged(bool recording);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void handleRecordingKey(const QKeyEvent &event);
    void commit(const std::optional<QuickActionShortcut> &candidate);
    void reject(const QString &message);
    void updateDisplay();

    std::optional<QuickActionShortcut> m_shortcut;
    CommitHandler m_commitHandler;
    InvalidShortcutHandler m_invalidShortcutHandler;
    bool m_recording = false;
};
