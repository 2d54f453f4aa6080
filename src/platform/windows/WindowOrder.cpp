// WindowOrder: fed by the frames themselves, so it never needs to ask the window system.
#include "platform/windows/WindowOrder.h"

#include "platform/windows/TabGroup.h"
#include "platform/windows/Window.h"
#include "platform/windows/WindowFrame.h"

// Keeps a front-to-back list that the frames maintain themselves: a new one joins at the back, and
// showing, activating or ordering it front moves it to the head. Queries are worked out from the
// list on demand. Only the last announced key window is stored, for comparison. Frames must report
// after their own state has changed, because frameStateChanged() reads it back from them.
WindowOrder &WindowOrder::shared() {
    static WindowOrder order;
    return order;
}

QList<WindowFrame *> WindowOrder::frames() const {
    QList<WindowFrame *> frames;
    for (const QPointer<WindowFrame> &frame : m_frames)
        if (frame) frames.append(frame.data());
    return frames;
}

QList<Window *> WindowOrder::orderedWindows() const {
    QList<Window *> windows;
    for (WindowFrame *frame : frames()) {
        if (!frame->isVisible()) continue;
        TabGroup *group = frame->tabGroup();
        if (Window *selected = group->selectedWindow()) windows.append(selected);
        // A group of A, B and C with B selected gives B, A, C.
        for (Window *window : group->windows())
            if (window != group->selectedWindow()) windows.append(window);
    }
    return windows;
}

Window *WindowOrder::keyWindow() const {
    for (WindowFrame *frame : frames())
        if (frame->isVisible() && frame->isActiveWindow()) return frame->selectedWindow();
    return nullptr;
}

bool WindowOrder::hasSheet(const WindowFrame *frame) const { return frame && frame->attachedSheet(); }

void WindowOrder::addFrame(WindowFrame *frame) {
    m_frames.append(frame);
    Q_EMIT orderChanged();
}

void WindowOrder::removeFrame(WindowFrame *frame) {
    // Entries whose frame is already gone are swept out on the way.
    m_frames.removeIf([frame](const QPointer<WindowFrame> &entry) { return !entry || entry.data() == frame; });
    Q_EMIT orderChanged();
    frameStateChanged();
}

void WindowOrder::bringToFront(WindowFrame *frame) {
    // Showing and activating one frame both lead here, and the second call must not announce an
    // unchanged order.
    if (!m_frames.isEmpty() && m_frames.first() == frame) return;
    m_frames.removeIf([frame](const QPointer<WindowFrame> &entry) { return !entry || entry.data() == frame; });
    m_frames.prepend(frame);
    Q_EMIT orderChanged();
}

void WindowOrder::frameStateChanged() {
    Window *key = keyWindow();
    if (key == m_keyWindow) return;
    m_keyWindow = key;
    Q_EMIT keyWindowChanged(key);
}
