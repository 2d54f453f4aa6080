// Frames stored as "x y width height" strings under "Quillet.WindowFrame.<name>".
#include "platform/core/SavedWindowFrames.h"

#include "platform/core/UserDefaults.h"

#include <QStringList>

namespace SavedWindowFrames {

// Each frame is one string of four decimal integers, written by save() and parsed back by frame(),
// with key() leading both of them and remove() to the same entry. frame() answers nullopt for a
// missing entry and for one it can't parse in full, so callers handle both alike.
QString key(const QString &name) { return QStringLiteral("Quillet.WindowFrame.") + name; }

std::optional<QRect> frame(const UserDefaults &defaults, const QString &name) {
    const auto text = defaults.stringValue(key(name));
    if (!text) return std::nullopt;
    const QStringList parts = text->split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 4) return std::nullopt;
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts[i].toInt(&ok);
        if (!ok) return std::nullopt;
    }
    // "10 20 0 300" is refused for its zero width, while negative x and y pass.
    if (values[2] <= 0 || values[3] <= 0) return std::nullopt;
    return QRect(values[0], values[1], values[2], values[3]);
}

void save(UserDefaults &defaults, const QString &name, const QRect &frame) {
    defaults.setString(
        key(name), QStringLiteral("%1 %2 %3 %4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height()));
}

void remove(UserDefaults &defaults, const QString &name) { defaults.removeObject(key(name)); }

} // namespace SavedWindowFrames
