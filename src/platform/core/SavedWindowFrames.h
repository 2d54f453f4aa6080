// Window frames remembered by name in the defaults, the way windows restore their size and place.
#pragma once

#include <QRect>
#include <QString>
#include <optional>

class UserDefaults;

namespace SavedWindowFrames {
QString key(const QString &name);
std::optional<QRect> frame(const UserDefaults &defaults, const QString &name);
void save(UserDefaults &defaults, const QString &name, const QRect &frame);
void remove(UserDefaults &defaults, const QString &name);
} // namespace SavedWindowFrames
