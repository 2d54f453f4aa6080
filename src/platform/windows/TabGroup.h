// An ordered list of windows with one selected, shown by one frame.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class Window;
class WindowFrame;

// Invariants: a window is in at most this one group (adding it here takes it out of its old one);
// the selection is one of the windows, or null only when the group is empty. An emptied group
// deletes itself and its frame at once, so delete windows from the event loop (deleteLater), not
// from inside their frame's own event handlers; close them there instead.
class TabGroup final : public QObject {
    Q_OBJECT
public:
    enum class Ordering { above, below };

    TabGroup();
    ~TabGroup() override;
    TabGroup(const TabGroup &) = delete;
    TabGroup &operator=(const TabGroup &) = delete;

    QList<Window *> windows() const { return m_windows; }
    qsizetype count() const { return m_windows.size(); }
    qsizetype indexOf(const Window *window) const;
    Window *selectedWindow() const { return m_selected; }

    // Index is clamped into 0…count. A window of another group leaves it; one of this group moves.
    void insertWindow(Window *window, qsizetype index);
    // Next to the relative window: above = right after it, below = right before it. When the
    // relative window is not in this group the window goes to the end.
    void addWindow(Window *window, Window *relativeTo, Ordering ordering = Ordering::above);
    // Ignored for a window that is not in this group.
    void selectWindow(Window *window);
    // The window leaves for a new group of its own (hidden); its neighbour becomes selected.
    void removeWindow(Window *window);

    // "Move Tab to New Window": the window leaves for a frame of its own, the size of this one,
    // placed 24/24 from it within the screen, keeping its level, shown and made key. Returns the
    // new group; null (and nothing moves) for a window that is not here or alone here.
    TabGroup *moveWindowToNewWindow(Window *window);

    // The frame showing this group, created on first use.
    WindowFrame *frame();
    bool hasFrame() const { return m_frame != nullptr; }

Q_SIGNALS:
    void windowsChanged();
    void selectedWindowChanged(Window *window);

private:
    friend class Window;
    // Takes the window out without giving it another group (the window is going away or moving).
    void take(Window *window);

    QList<Window *> m_windows;
    Window *m_selected = nullptr;
    QPointer<WindowFrame> m_frame;
    bool m_destroying = false;
};
