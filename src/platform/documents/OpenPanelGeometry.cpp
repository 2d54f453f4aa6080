// OpenPanelGeometry arithmetic and screen choice.
#include "platform/documents/OpenPanelGeometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace OpenPanelGeometry {

// Example: a 1920×1040 visible frame at (0, 0) leaves 1896×1016 after the margins, so the panel
// gets 880×500 at (520, 270).
QRect frame(const QRect &visibleFrame, const QSize &minimum) {
    if (visibleFrame.isEmpty()) return {};
    const QSize available = visibleFrame.size() - QSize(2 * margin, 2 * margin);
    // The minimum is applied last and therefore wins: on a very small screen the panel may reach
    // into the margins or past the visible frame.
    const QSize size = available.boundedTo(preferredSize).expandedTo(minimum);
    const QPoint origin(visibleFrame.x() + (visibleFrame.width() - size.width()) / 2,
                        visibleFrame.y() + (visibleFrame.height() - size.height()) / 2);
    return {origin, size};
}

std::optional<QRect> chooseVisibleFrame(const QWidget *keyNoteWindow, const QPoint &pointer) {
    if (keyNoteWindow)
        if (const QScreen *screen = keyNoteWindow->screen()) return screen->availableGeometry();
    // The pointer is tested against the full geometry, so it also counts while over a taskbar. The
    // result is still the available area.
    for (const QScreen *screen : QGuiApplication::screens())
        if (screen->geometry().contains(pointer)) return screen->availableGeometry();
    if (const QScreen *primary = QGuiApplication::primaryScreen()) return primary->availableGeometry();
    return std::nullopt;
}

} // namespace OpenPanelGeometry
