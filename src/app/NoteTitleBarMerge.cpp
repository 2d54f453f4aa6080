// NoteTitleBarMerge: the pointer is polled as well as watched, since a release can happen where
// no event of ours sees it; the move into the other window waits until the drag is over.
#include "app/NoteTitleBarMerge.h"

#include "app/NoteTabDropPreview.h"
#include "app/NoteWindowController.h"
#include "platform/windows/TabGroup.h"
#include "platform/windows/Window.h"
#include "platform/windows/WindowFrame.h"
#include "platform/windows/WindowOrder.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <utility>
#include <cmath>

namespace {

// Follows one drag of a note window and, when the left button is released over a lit preview,
// queues the move of that window into the one beneath. start() installs the event filter, timer
// and observers; timer and filter both feed tick(), which finds the target, times the pointer's
// stay in the preview and shows the panel. Ticks with the button down do nothing until
// windowDidMove() has seen enough movement. resetTarget() drops the destination but lets the drag
// go on, cancel() also bars further targets, and tearDown() ends the drag by emptying m_onFinish,
// after which tick() returns at once.
WindowFrame *existingFrame(const Window *window) {
    return window && window->tabGroup() && window->tabGroup()->hasFrame() ? window->frame() : nullptr;
}

// Accepts a null controller, as either end of the drag may have gone; a missing window and an
// empty title give the same placeholder.
QString baseTitle(const NoteWindowController *controller) {
    const Window *window = controller ? controller->noteWindow() : nullptr;
    const QString title = window ? window->title() : QString();
    return title.isEmpty() ? NoteTitleBarMerge::tr("Untitled") : title;
}

} // namespace

NoteTitleBarMerge::NoteTitleBarMerge(NoteWindowController &source, WindowLookup lookup, std::function<void()> onFinish)
    : m_source(&source), m_windowAtPoint(lookup ? std::move(lookup) : WindowLookup(&NoteTitleBarMerge::windowAtPoint)),
      m_onFinish(std::move(onFinish)), m_clock(&NoteTitleBarMerge::monotonicSeconds), m_pointer([] {
          return Pointer{QGuiApplication::mouseButtons().testFlag(Qt::LeftButton), QCursor::pos()};
      }) {
    // Without a frame the origin stays empty, windowDidMove() then does nothing, and the drag
    // cannot reach a target.
    if (WindowFrame *frame = existingFrame(source.noteWindow())) m_startOrigin = frame->pos();
    // A drag that does nothing when torn down still has to count as running until then.
    if (!m_onFinish) m_onFinish = [] {};
    m_timer.setInterval(pollIntervalMs);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // Pointer source and clock are looked up at each timeout, so one replaced while the timer
        // runs takes effect at the next poll.
        const Pointer pointer = m_pointer();
        tick(pointer.leftButtonDown, pointer.global, m_clock());
    });
}

NoteTitleBarMerge::~NoteTitleBarMerge() {
    // Gone without a release (its controller went away): stop watching, tell no one.
    if (m_monitoring) qApp->removeEventFilter(this);
    // QObject would drop these connections itself, but not until the members that the slots use
    // have been destroyed.
    for (const QMetaObject::Connection &connection : std::as_const(m_observers)) disconnect(connection);
    for (const QMetaObject::Connection &connection : std::as_const(m_destinationObservers)) disconnect(connection);
}

double NoteTitleBarMerge::monotonicSeconds() {
    // The steady clock does not jump when the system time is set. Its starting point is arbitrary,
    // so only differences between two readings mean anything.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

Window *NoteTitleBarMerge::windowAtPoint(const QPoint &global, const Window *below) {
    // Floating frames stay above the others whatever was activated last.
    QList<WindowFrame *> frames = WindowOrder::shared().frames();
    // A stable partition keeps the front-to-back order within the floating frames and within the
    // rest, so the first hit below is the topmost one.
    std::stable_partition(frames.begin(), frames.end(), [](const WindowFrame *frame) { return frame->isFloating(); });
    const WindowFrame *belowFrame = existingFrame(below);
    // With frames A, B, C and the window of A given as `below`, A is passed over and the search
    // covers B and C. If the given window has no frame in the list, the search does not begin and
    // the result is null.
    bool looking = !below;
    for (WindowFrame *frame : std::as_const(frames)) {
        if (!looking) {
            looking = frame == belowFrame;
            continue;
        }
        if (frame->isVisible() && !frame->isMinimized() && frame->geometry().contains(global))
            return frame->selectedWindow();
    }
    return nullptr;
}

NoteTabDropPreview *NoteTitleBarMerge::preview() const {
    return m_previewPanel ? m_previewPanel->findChild<NoteTabDropPreview *>() : nullptr;
}

// Meant to be called once for a drag, since each call adds another set of connections. The
// observers call cancel() and not tearDown(): the button is still down, and the release has yet to
// end the drag.
void NoteTitleBarMerge::start() {
    // Escape and the release reach the application whichever of its windows has them.
    qApp->installEventFilter(this);
    m_monitoring = true;
    m_timer.start();
    if (Window *window = m_source ? m_source->noteWindow() : nullptr) {
        m_observers.append(connect(window, &Window::willClose, this, &NoteTitleBarMerge::cancel));
        m_observers.append(connect(window, &Window::miniaturizedChanged, this, [this](bool miniaturized) {
            if (miniaturized) cancel();
        }));
    }
    m_observers.append(
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state != Qt::ApplicationActive) cancel();
        }));
}

// Reads m_destination, so it has to be set first. These connections have a list of their own, so
// that resetTarget() can drop them while those on the source stay; otherwise closing a window the
// pointer had already left would cancel the drag.
void NoteTitleBarMerge::observeDestination() {
    Window *window = m_destination ? m_destination->noteWindow() : nullptr;
    if (!window) return;
    m_destinationObservers.append(connect(window, &Window::willClose, this, &NoteTitleBarMerge::cancel));
    m_destinationObservers.append(connect(window, &Window::miniaturizedChanged, this, [this](bool miniaturized) {
        if (miniaturized) cancel();
    }));
}

bool NoteTitleBarMerge::concerns(const QObject *frame) const {
    if (!frame) return false;
    for (const NoteWindowController *controller : {m_source.data(), m_destination.data()})
        if (controller && frame == existingFrame(controller->noteWindow())) return true;
    return false;
}

// Sits on the application and so sees the events of every object in it. Returning false throughout
// lets each event go on to its receiver.
bool NoteTitleBarMerge::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        // Seen by the platform window and then by the widget: the first one ends the drag.
        if (const auto *mouse = static_cast<QMouseEvent *>(event); mouse->button() == Qt::LeftButton)
            tick(false, mouse->globalPosition().toPoint(), m_clock());
        break;
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
        // One press of Escape can arrive as both a shortcut override and a key press; cancelling a
        // second time changes nothing.
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            m_isCancelled = true;
            resetTarget();
        }
        break;
    case QEvent::WindowStateChange:
        if (const auto *frame = qobject_cast<const WindowFrame *>(watched);
            frame && (frame->isMinimized() || frame->isFullScreen()) && concerns(frame))
            cancel();
        break;
    case QEvent::Show:
        // A sheet coming up on either window.
        if (const auto *sheet = qobject_cast<const QDialog *>(watched);
            sheet && sheet->windowModality() != Qt::NonModal && concerns(sheet->parentWidget()))
            cancel();
        break;
    default: break;
    }
    return false;
}

// Leaves the timer, the filter and m_onFinish in place, so isRunning() stays true until the
// release.
void NoteTitleBarMerge::cancel() {
    m_isCancelled = true;
    resetTarget();
}

void NoteTitleBarMerge::windowDidMove() {
    if (m_didMove || !m_startOrigin || !m_source) return;
    const WindowFrame *frame = existingFrame(m_source->noteWindow());
    if (!frame) return;
    const QPoint delta = frame->pos() - *m_startOrigin;
    // Straight-line distance: a shift of (3, 3) is about 4.24 and counts, (3, 2) is about 3.6 and
    // does not. Once set, the flag stays set even if the window returns to its start.
    m_didMove = std::hypot(delta.x(), delta.y()) >= movementThreshold;
}

// Changes nothing, so tick() can ask on every poll and once more at the release. The vertical band
// has its upper limit in the frame's geometry and its lower one in the content, targetDepth below
// its top.
std::optional<NoteDropTarget> NoteTitleBarMerge::findDropTarget(const QPoint &global) const {
    if (m_isCancelled || !m_source || !m_source->canStartTitleBarMerge()) return std::nullopt;
    const Window *own = m_source->noteWindow();
    if (!own) return std::nullopt;
    Window *window = m_windowAtPoint(global, nullptr);
    // The dragged window is under the pointer itself: look at the one right under it.
    if (window == own) window = m_windowAtPoint(global, own);
    NoteWindowController *destination = NoteWindowController::forWindow(window);
    if (!destination || !m_source->canMoveTab(destination) || !window->contentView()) return std::nullopt;
    const WindowFrame *frame = existingFrame(window);
    if (!frame || !frame->geometry().contains(global)) return std::nullopt;
    const QWidget *content = window->contentView();
    const QRect area(content->mapToGlobal(QPoint(0, 0)), content->size());
    // Content 500 wide gets a preview of 240 placed 130 in from the left; content 200 wide gets
    // 176, placed 12 in. At 24 or less the width is 0, no point lies inside, and such a target
    // does not arm.
    const int width = std::max(0, std::min(area.width() - previewSideMargin, previewMaxWidth));
    const QRect preview(area.x() + (area.width() - width) / 2, area.y() + previewTopInset, width, previewHeight);
    // From the title bar down to the preview's lower edge.
    if (global.y() >= area.y() + targetDepth) return std::nullopt;
    return NoteDropTarget{destination, preview};
}

void NoteTitleBarMerge::tick(bool leftButtonDown, const QPoint &global, double now) {
    if (!m_onFinish) return;
    if (!leftButtonDown) {
        QPointer<NoteWindowController> target;
        if (m_isArmed) {
            // Being armed describes the last poll, so the spot of the release is checked afresh:
            // it must lie in the preview of the same destination.
            if (const std::optional<NoteDropTarget> hit = findDropTarget(global);
                hit && hit->controller == m_destination && hit->preview.contains(global))
                target = hit->controller;
        }
        // Copied because tearDown() clears the destination and runs onFinish. From there on no
        // member is read, and the queued lambda holds the two pointers without `this`.
        const QPointer<NoteWindowController> source = m_source;
        tearDown();
        // The release is still being handled by the dragged frame, which the move may delete.
        if (source && target)
            QTimer::singleShot(0, source.data(), [source, target] {
                // Either window can go or change before the event loop gets here, so the
                // conditions are tested again.
                if (source && target && source->canStartTitleBarMerge()) source->moveTab(target);
            });
        return;
    }
    if (m_isCancelled || !m_didMove) return;
    if (!m_source || !m_source->canStartTitleBarMerge() || (m_destination && !m_source->canMoveTab(m_destination))) {
        cancel();
        return;
    }
    const std::optional<NoteDropTarget> hit = findDropTarget(global);
    // Leaving the target area is no cancellation: the pointer may come back, and the arming delay
    // then starts from zero.
    if (!hit) {
        resetTarget();
        return;
    }
    if (hit->controller != m_destination) {
        // Also clears the entry time and the panel, so time spent over one window does not count
        // for the next and the new panel gets the new titles.
        resetTarget();
        m_destination = hit->controller;
        observeDestination();
    }
    if (hit->preview.contains(global)) {
        // Entering at 10.00 leaves the preview unlit at 10.24 and arms it at 10.25. Stepping
        // outside clears the time, so the full delay is due again.
        if (!m_enteredPreviewAt) m_enteredPreviewAt = now;
        m_isArmed = now - *m_enteredPreviewAt >= armingDelay;
    } else {
        m_enteredPreviewAt.reset();
        m_isArmed = false;
    }
    showPreview(*m_destination, hit->preview);
}

// May be called with no target set. Dropping the panel matters as much as hiding it, because
// showPreview() reads titles and palette only when it builds one.
void NoteTitleBarMerge::resetTarget() {
    m_isArmed = false;
    m_enteredPreviewAt.reset();
    m_destination = nullptr;
    for (const QMetaObject::Connection &connection : std::as_const(m_destinationObservers)) disconnect(connection);
    m_destinationObservers.clear();
    if (m_previewPanel) m_previewPanel->hide();
    m_previewPanel.reset();
}

void NoteTitleBarMerge::tearDown() {
    m_isCancelled = true;
    resetTarget();
    m_timer.stop();
    if (m_monitoring) qApp->removeEventFilter(this);
    m_monitoring = false;
    for (const QMetaObject::Connection &connection : std::as_const(m_observers)) disconnect(connection);
    m_observers.clear();
    // Emptied before the call, so isRunning() is already false inside the callback and a nested
    // tearDown() cannot run it twice. The call comes last, with no member used after it.
    const std::function<void()> finish = std::exchange(m_onFinish, nullptr);
    if (finish) finish();
}

void NoteTitleBarMerge::showPreview(NoteWindowController &destination, const QRect &at) {
    if (!m_previewPanel) {
        // Floats above every window, takes neither focus nor clicks, and draws only its chips.
        auto panel =
            std::make_unique<QWidget>(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                                                   Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput);
        panel->setAttribute(Qt::WA_ShowWithoutActivating);
        panel->setAttribute(Qt::WA_TransparentForMouseEvents);
        panel->setAttribute(Qt::WA_TranslucentBackground);
        // The palette goes on the panel, from which the preview inherits it, so the chips take the
        // destination's colours and not the application's.
        if (const WindowFrame *frame = existingFrame(destination.noteWindow())) panel->setPalette(frame->palette());
        auto *layout = new QVBoxLayout(panel.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new NoteTabDropPreview(baseTitle(m_source), baseTitle(&destination), panel.get()));
        panel->setGeometry(at);
        m_previewPanel = std::move(panel);
    }
    // A new panel already has this geometry, so it is the empty mask that brings it in here the
    // first time. Later polls with an unmoved destination skip both calls.
    if (m_previewPanel->geometry() != at || m_previewPanel->mask().isEmpty()) {
        m_previewPanel->setGeometry(at);
        m_previewPanel->setMask(NoteTabDropPreview::shape(at.size()));
    }
    preview()->setHighlighted(m_isArmed);
    // Shown last, once place, mask and highlight are right, so that no earlier state flashes up.
    if (!m_previewPanel->isVisible()) m_previewPanel->show();
}
