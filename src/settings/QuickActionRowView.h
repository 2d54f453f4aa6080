// One row of the Quick Actions list: icon, title, shortcut field, on/off switch and drag handle.
#pragma once

#include "preferences/QuickActionIdentifier.h"
#include "settings/QuickActionListModel.h"

#include <QWidget>

class QLabel;
class QuickActionShortcutRecorder;
class SettingsSwitch;

// Presses outside the switch and the shortcut field fall through to the list, which selects the
// row and starts a drag from there.
class QuickActionRowView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int rowHeight = QuickActionListModel::rowHeight;

    explicit QuickActionRowView(QuickActionIdentifier action, QWidget *parent = nullptr);

    QuickActionIdentifier action() const { return m_action; }
    SettingsSwitch *visibilitySwitch() const { return m_visibilitySwitch; }
    QuickActionShortcutRecorder *shortcutRecorder() const { return m_shortcutRecorder; }
    void setSeparatorHidden(bool hidden);

protected:
    void changeEvent(QEvent *event) override;

private:
    void updateImages();

    QuickActionIdentifier m_action;
    QLabel *m_iconView;
    QLabel *m_titleLabel;
    QuickActionShortcutRecorder *m_shortcutRecorder;
    SettingsSwitch *m_visibilitySwitch;
    QLabel *m_dragHandle;
    QWidget *m_separator;
};
