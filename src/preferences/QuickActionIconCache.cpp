// Storage and keys of the quick-action image cache.
#include "preferences/QuickActionIconCache.h"

#include <QLocale>
#include <cmath>

// Holds images in one hash shared by the whole process and created on first use, under text keys
// built from action, size and state. The weight is not part of the key, so callers must ask
// isCacheable() before they store or look up; it admits regular weight only. No lock guards the
// hash.
QHash<QString, QImage> &QuickActionIconCache::storage() {
    static QHash<QString, QImage> images;
    return images;
}

QString QuickActionIconCache::key(QuickActionIdentifier action, qreal pointSize, bool active) {
    // Whole sizes keep one decimal ("14.0"); others use the shortest exact form ("12.5").
    const QString size = pointSize == std::floor(pointSize) && std::isfinite(pointSize)
                             ? QString::number(pointSize, 'f', 1)
                             : QString::number(pointSize, 'g', QLocale::FloatingPointShortest);
    return rawValue(action) + QLatin1Char(':') + size + QLatin1Char(':') +
           (active ? QStringLiteral("true") : QStringLiteral("false"));
}

bool QuickActionIconCache::isCacheable(qreal pointSize, SymbolWeight weight) {
    return weight == SymbolWeight::regular && (pointSize == 12 || pointSize == 14);
}

std::optional<QImage> QuickActionIconCache::find(const QString &key) {
    const auto it = storage().constFind(key);
    if (it == storage().constEnd()) return std::nullopt;
    // The returned QImage shares its pixels with the cached one until either is modified, so
    // painting on it leaves the cache unchanged.
    return *it;
}

void QuickActionIconCache::insert(const QString &key, const QImage &image) { storage().insert(key, image); }

bool QuickActionIconCache::contains(const QString &key) { return storage().contains(key); }
