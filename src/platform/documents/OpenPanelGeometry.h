// Where the open panel goes: a preferred size kept inside the working screen, centred on it.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

class QWidget;

namespace OpenPanelGeometry {
inline constexpr QSize preferredSize{880, 500};
inline constexpr int margin = 12;

// The panel's frame on a screen whose visible (available) frame is given: the preferred size
// limited to the visible frame less the margin on every side, never below minimum, centred.
// Null when the visible frame is empty.
QRect frame(const QRect &visibleFrame, const QSize &minimum);

// The visible frame of the screen the person works on: the key note window's screen, else the
// screen under the pointer, else the primary screen; nullopt without any screen.
std::optional<QRect> chooseVisibleFrame(const QWidget *keyNoteWindow, const QPoint &pointer);
} // namespace OpenPanelGeometry
