// A small on/off switch: a checkable button drawn as a track with a sliding knob.
#pragma once

#include <QAbstractButton>

class SettingsSwitch final : public QAbstractButton {
    Q_OBJECT
public:
    // The title is what screen readers announce; the row shows it as its label.
    explicit SettingsSwitch(const QString &accessibleTitle, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
};
