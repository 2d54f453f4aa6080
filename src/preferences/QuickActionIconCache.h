// The process-wide cache of quick-action images at the sizes the program asks for most.
#pragma once

#include "preferences/QuickActionIdentifier.h"
#include "platform/graphics/SymbolImage.h"

#include <QHash>
#include <QImage>
#include <optional>

// Filled on the main thread and never emptied.
class QuickActionIconCache {
public:
    // "pin:14.0:true": raw value, point size with a fractional part, state.
    static QString key(QuickActionIdentifier action, qreal pointSize, bool active);
    // Only regular weight at 12 (title bar, menu-bar panel) and 14 points (menus, settings).
    static bool isCacheable(qreal pointSize, SymbolWeight weight);

    static std::optional<QImage> find(const QString &key);
    static void insert(const QString &key, const QImage &image);
    static bool contains(const QString &key);

private:
    static QHash<QString, QImage> &storage();
};
