// The application's frames from front to back (activation order) and its key window.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class Window;
class WindowFrame;

class WindowOrder final : public QObject {
    Q_OBJECT
public:
    // The application's one order; frames enter it when made and leave it when deleted.
    static WindowOrder &shared();

    // Every live frame, the most recently activated or shown first.
    QList<WindowFrame *> frames() const;
    // The windows of the shown frames, front to back; in each frame the selected one first.
    QList<Window *> orderedWindows() const;
    // The selected window of the active frame; null while no frame is active.
    Window *keyWindow() const;
    bool hasSheet(const WindowFrame *frame) const;

Q_SIGNALS:
    void orderChanged();
    void keyWindowChanged(Window *window);

private:
    friend class WindowFrame;
    void addFrame(WindowFrame *frame);
    void removeFrame(WindowFrame *frame);
    void bringToFront(WindowFrame *frame);
    // A frame's activation or selection changed; announces a new key window.
    void frameStateChanged();

    QList<QPointer<WindowFrame>> m_frames;
    QPointer<Window> m_keyWindow;
};
