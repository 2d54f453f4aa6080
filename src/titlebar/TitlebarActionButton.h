// The small square button of a quick action in the title bar (and the "More Actions" ellipsis):
// a rounded fill that follows hover, press and selection, a template image tinted to match, and
// hover reports for the tooltip.
#pragma once

#include "preferences/QuickActionIdentifier.h"
#include "preferences/QuickActionShortcut.h"
#include "titlebar/TitlebarButtonPalette.h"

#include <QAbstractButton>
#include <QImage>
#include <functional>
#include <optional>

class TitlebarActionButton final : public QAbstractButton {
    Q_OBJECT
public:
    explicit TitlebarActionButton(QWidget *parent = nullptr);

    // The action this button runs; none for the ellipsis.
    std::optional<QuickActionIdentifier> identifier() const { return m_identifier; }
    void setIdentifier(std::optional<QuickActionIdentifier> identifier) { m_identifier = identifier; }
    // A template: its alpha is kept and its colour replaced by the state's icon colour.
    void setTemplateImage(const QImage &image);

    const QString &hoverTitle() const { return m_hoverTitle; }
    // Also the accessible name.
    void setHoverTitle(const QString &title);
    const std::optional<QuickActionShortcut> &hoverShortcut() const { return m_hoverShortcut; }
    void setHoverShortcut(const std::optional<QuickActionShortcut> &shortcut) { m_hoverShortcut = shortcut; }
    void setHoverStateChanged(std::function<void(TitlebarActionButton *, bool hovering)> callback) {
        m_hoverStateChanged = std::move(callback);
    }

    bool isActionSelected() const { return m_actionSelected; }
    // Also exposed to screen readers as the checked state of a toggle.
    void setActionSelected(bool selected);
    bool isHovered() const { return m_hovered; }
    bool isPressed() const { return m_pressed; }
    const TitlebarButtonPalette &resolvedPalette() const { return m_palette; }
    void resolvePalette();
    void resetHoverState();

    // Whether the desktop asks for more contrast; replaceable for tests.
    static void setIncreaseContrastReader(std::function<bool()> reader);

    QSize sizeHint() const override { return {28, 28}; }

Q_SIGNALS:
    // A middle click on the New Tab button: a new note in its own window instead of a tab.
    void newDocumentRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    // Selection follows the action's real state, never a click.
    void nextCheckState() override {}

private:
    void setStates(bool hovered, bool pressed);
    void reportHover(bool hovering);

    std::optional<QuickActionIdentifier> m_identifier;
    QImage m_template;
    QString m_hoverTitle;
    std::optional<QuickActionShortcut> m_hoverShortcut;
    std::function<void(TitlebarActionButton *, bool)> m_hoverStateChanged;
    bool m_actionSelected = false;
    // The checked state is being set from the action's state, not toggled from outside.
    bool m_settingSelection = false;
    bool m_hovered = false;
    bool m_pressed = false;
    TitlebarButtonPalette m_palette;
};
