// The two small buttons a tab carries for its note: copy the note, and start or stop Auto Paste.
#pragma once

#include <QPointer>
#include <QWidget>

class NoteWindowController;
class TitlebarActionButton;

// Shown inside its tab. The copy button shows while the tab is selected or under the pointer; the
// Auto Paste button also while its note is the Auto Paste target. Which kinds may show at all is
// decided by the controller from the width each tab gets. The view is never narrower than 1 so
// that the tab bar keeps it.
class NoteTabActionsView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int buttonSide = 20;

    explicit NoteTabActionsView(NoteWindowController &controller);
    ~NoteTabActionsView() override;
    NoteTabActionsView(const NoteTabActionsView &) = delete;
    NoteTabActionsView &operator=(const NoteTabActionsView &) = delete;

    NoteWindowController *controller() const { return m_controller.data(); }
    TitlebarActionButton *copyButton() const { return m_copy; }
    TitlebarActionButton *captureButton() const { return m_capture; }

    bool isHovered() const { return m_hover; }
    bool isSelected() const { return m_selected; }
    bool canCopy() const { return m_canCopy; }
    bool canCapture() const { return m_canCapture; }
    bool isCapturing() const { return m_capturing; }
    // The widget whose pointer movements decide the hover state (the tab bar the view sits in).
    QWidget *hoverHost() const { return m_hoverHost.data(); }
    // The area of the host that counts as this view's tab, in host coordinates.
    QRect hoverArea() const;

    // Takes the tab's state: lays the buttons out again when the kinds allowed change, relabels
    // the Auto Paste button for capturing, then shows or hides the buttons.
    void configure(bool selected, bool canCopy, bool canCapture, bool capturing);
    // Shows each button exactly when its kind is allowed and the tab is selected or hovered
    // (or, for Auto Paste, capturing).
    void updateVisibility();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void layoutButtons();
    void setHover(bool hover);
    void attachToHost();
    void detachFromHost();

    QPointer<NoteWindowController> m_controller;
    TitlebarActionButton *m_copy;
    TitlebarActionButton *m_capture;
    bool m_hover = false;
    bool m_selected = false;
    bool m_canCopy = false;
    bool m_canCapture = false;
    bool m_capturing = false;
    QPointer<QWidget> m_hoverHost;
};
