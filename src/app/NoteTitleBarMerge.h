// One drag of a lone note window by its title bar: while the pointer rests on the preview shown
// at the top of the note window underneath, a release moves the dragged window in as a tab.
#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

class NoteTabDropPreview;
class NoteWindowController;
class QWidget;
class Window;

// The window a release would merge into, and where its preview sits on the screen.
struct NoteDropTarget {
    QPointer<NoteWindowController> controller;
    QRect preview;
};

// States: waiting for the window to move far enough → tracking (no destination) → targeting
// (preview shown) → armed (preview lit). Cancelled drags show nothing and only end on release.
// Everything runs on the main thread; the move itself runs a turn after the drag has ended.
class NoteTitleBarMerge final : public QObject {
    Q_OBJECT
public:
    // The note window shown at a screen point, looking only below `below` when it is given.
    using WindowLookup = std::function<Window *(const QPoint &global, const Window *below)>;
    // Seconds on a monotonic clock.
    using Clock = std::function<double()>;
    struct Pointer {
        bool leftButtonDown = false;
        QPoint global;
    };
    using PointerSource = std::function<Pointer()>;

    // An empty lookup means windowAtPoint; onFinish runs once, when the drag is torn down.
    NoteTitleBarMerge(NoteWindowController &source, WindowLookup lookup = {}, std::function<void()> onFinish = {});
    ~NoteTitleBarMerge() override;
    NoteTitleBarMerge(const NoteTitleBarMerge &) = delete;
    NoteTitleBarMerge &operator=(const NoteTitleBarMerge &) = delete;

    // The frames from front to back (floating ones above the rest), by their geometry.
    static Window *windowAtPoint(const QPoint &global, const Window *below);
    static double monotonicSeconds();

    // Watches the release, Escape, the windows involved and the application, and polls the pointer.
    void start();
    void tick(bool leftButtonDown, const QPoint &global, double now);
    std::optional<NoteDropTarget> findDropTarget(const QPoint &global) const;
    void resetTarget();
    void tearDown();
    // The source window moved; the drag counts once it is 4 points from where it started.
    void windowDidMove();

    // Replaceable for tests: where windows are, the time, and the pointer the poll reads.
    void setWindowLookup(WindowLookup lookup) { m_windowAtPoint = std::move(lookup); }
    void setClock(Clock clock) { m_clock = std::move(clock); }
    void setPointerSource(PointerSource pointer) { m_pointer = std::move(pointer); }

    NoteWindowController *source() const { return m_source.data(); }
    NoteWindowController *destination() const { return m_destination.data(); }
    bool didMove() const { return m_didMove; }
    bool isCancelled() const { return m_isCancelled; }
    bool isArmed() const { return m_isArmed; }
    bool isRunning() const { return static_cast<bool>(m_onFinish); }
    // The floating preview while one is shown.
    QWidget *previewPanel() const { return m_previewPanel.get(); }
    NoteTabDropPreview *preview() const;

    static constexpr int pollIntervalMs = 16; // 60 a second
    static constexpr double movementThreshold = 4;
    static constexpr double armingDelay = 0.25;
    static constexpr int previewHeight = 30;
    static constexpr int previewMaxWidth = 240;
    static constexpr int previewSideMargin = 24;
    static constexpr int previewTopInset = 8;
    // The pointer targets a window from its title bar down to this far into its content.
    static constexpr int targetDepth = previewTopInset + previewHeight;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void cancel();
    void showPreview(NoteWindowController &destination, const QRect &at);
    void observeDestination();
    bool concerns(const QObject *frameOrWindow) const;

    QPointer<NoteWindowController> m_source;
    QPointer<NoteWindowController> m_destination;
    std::optional<QPoint> m_startOrigin;
    WindowLookup m_windowAtPoint;
    std::function<void()> m_onFinish;
    std::unique_ptr<QWidget> m_previewPanel;
    std::optional<double> m_enteredPreviewAt;
    QTimer m_timer;
    bool m_monitoring = false;
    QList<QMetaObject::Connection> m_observers;
    QList<QMetaObject::Connection> m_destinationObservers;
    bool m_didMove = false;
    bool m_isCancelled = false;
    bool m_isArmed = false;
    Clock m_clock;
    PointerSource m_pointer;
};
