// Loading, repairing and writing the quick-action order, the disabled set and the shortcuts.
#include "preferences/QuickActionSettings.h"

#include "platform/core/UserDefaults.h"
#include "preferences/QuickActionShortcut.h"

#include <QStringList>
#include <QVariantMap>
#include <algorithm>

namespace {

// Turns the three stored values into settings the program can rely on, and back. The raw order is
// read first because it serves twice: it gives the order, and the names absent from it show which
// actions the stored data did not know yet. Unusable entries are dropped and gaps filled, so
// loading does not fail. Writing the result back matters: once the order names every action, the
// rules for unknown actions no longer apply and the user's own choices stand.
const QString orderKey = QStringLiteral("quickActionOrder");
const QString disabledKey = QStringLiteral("disabledQuickActions");
const QString shortcutsKey = QStringLiteral("quickActionShortcuts");

using A = QuickActionIdentifier;

// A list counts only when every element is a string, as a typed read of the platform would.
QStringList stringArray(const UserDefaults &defaults, const QString &key) {
    // A missing key, a value that is no list and a list with a foreign element all come back
    // empty; a caller that must tell a missing key apart has to ask the defaults itself.
    const std::optional<QVariantList> list = defaults.arrayValue(key);
    if (!list) return {};
    QStringList strings;
    for (const QVariant &item : *list) {
        if (item.typeId() != QMetaType::QString) return {};
        strings.append(item.toString());
    }
    return strings;
}

QMap<QString, QString> stringDictionary(const UserDefaults &defaults, const QString &key) {
    const std::optional<QVariantMap> map = defaults.dictionaryValue(key);
    if (!map) return {};
    QMap<QString, QString> strings;
    for (auto it = map->begin(); it != map->end(); ++it) {
        if (it.value().typeId() != QMetaType::QString) return {};
        strings.insert(it.key(), it.value().toString());
    }
    return strings;
}

// Removal comes before the anchor is looked up, because it can shift the anchor's index. The moved
// actions keep their given order, and without an anchor they go to the end.
void moveBefore(QList<A> &order, QList<A> moved, A anchor) {
    for (A action : moved) order.removeAll(action);
    const qsizetype at = order.indexOf(anchor);
    const qsizetype position = at < 0 ? order.size() : at;
    for (qsizetype i = 0; i < moved.size(); ++i) order.insert(position + i, moved.at(i));
}

void moveAfter(QList<A> &order, A moved, A anchor) {
    order.removeAll(moved);
    const qsizetype at = order.indexOf(anchor);
    order.insert(at < 0 ? order.size() : at + 1, moved);
}

QList<A> loadOrder(const QStringList &raw) {
    QList<A> order;
    for (const QString &name : raw) {
        const std::optional<A> action = enumFromRawValue<A>(name);
        // Of a repeated name the first position wins.
        if (action && !order.contains(*action)) order.append(*action);
    }
    // Orders that earlier versions wrote as their default become today's default.
    const QList<QList<A>> olderDefaults{
        {A::copy, A::pin, A::options},
        {A::copy, A::pin, A::options, A::autoPaste},
        {A::copy, A::autoPaste, A::pin, A::options},
    };
    // Compared after unknown and repeated names are gone, and before missing actions are added;
    // later no short list could match. The match is exact, so an order the user rearranged is
    // kept.
    if (olderDefaults.contains(order)) order = defaultQuickActionOrder();
    for (A action : defaultQuickActionOrder())
        if (!order.contains(action)) order.append(action);
    for (A action : allQuickActions())
        if (!order.contains(action)) order.append(action);

    // Actions that did not exist when the order was stored take their natural place.
    if (!raw.contains(rawValue(A::newDocument))) moveBefore(order, {A::newTab, A::newDocument}, A::options);
    if (!raw.contains(rawValue(A::removeDuplicateLines)))
        moveAfter(order, A::removeDuplicateLines, A::removeEmptyLines);
    return order;
}

// With nothing stored, options and the four actions tested against the raw order are disabled,
// which leaves copy, autoPaste and pin switched on.
std::set<A> loadDisabled(const UserDefaults &defaults, const QStringList &rawOrder) {
    std::set<A> disabled;
    for (const QString &name : stringArray(defaults, disabledKey))
        if (const std::optional<A> action = enumFromRawValue<A>(name)) disabled.insert(*action);
    // Asks for the key itself, because a stored empty list means that the user disabled nothing.
    if (!defaults.contains(disabledKey)) {
        disabled.insert(A::options);
        disabled.insert(A::removeEmptyLines);
    }
    // Actions unknown to the version that stored the order start switched off.
    for (A action : {A::removeEmptyLines, A::newTab, A::newDocument, A::removeDuplicateLines})
        if (!rawOrder.contains(rawValue(action))) disabled.insert(action);
    return disabled;
}

std::map<A, QString> loadShortcuts(const UserDefaults &defaults) {
    const QMap<QString, QString> stored = stringDictionary(defaults, shortcutsKey);
    const std::optional<QuickActionShortcut> commandT =
        QuickActionShortcut::make(QStringLiteral("t"), QuickActionModifier::command);
    std::map<A, QString> shortcuts;
    for (A action : allQuickActions()) {
        if (action == A::newDocument) continue; // fixed, never stored
        const auto entry = stored.constFind(rawValue(action));
        if (entry == stored.constEnd()) continue;
        // An empty text records a removal and must survive loading, or the default would return.
        if (entry->isEmpty()) {
            shortcuts[action] = QString();
            continue;
        }
        const std::optional<QuickActionShortcut> shortcut = QuickActionShortcut::fromStorageForm(*entry);
        if (!shortcut || !shortcut->hasCommand()) continue;
        // Command + T is the default of newTab. Another action that has it stored loses the entry
        // and falls back to its own default.
        if (shortcut == commandT && action != A::newTab) continue;
        // Stored anew in the fixed modifier order, so "command+control+x" starts with
        // "control+command" from here on.
        shortcuts[action] = shortcut->storageForm();
    }
    return shortcuts;
}

} // namespace

QuickActionSettings QuickActionSettings::load(const UserDefaults &defaults) {
    const QStringList rawOrder = stringArray(defaults, orderKey);
    QuickActionSettings settings;
    settings.orderedActions = loadOrder(rawOrder);
    settings.disabledActions = loadDisabled(defaults, rawOrder);
    settings.storedShortcuts = loadShortcuts(defaults);
    return settings;
}

void QuickActionSettings::write(UserDefaults &defaults) const {
    QVariantList order;
    for (A action : orderedActions) order.append(rawValue(action));
    defaults.setObject(orderKey, order);

    QStringList disabled;
    for (A action : disabledActions) disabled.append(rawValue(action));
    // The set iterates in declaration order; sorting by name keeps the stored list the same if the
    // enumerators are rearranged.
    std::sort(disabled.begin(), disabled.end());
    defaults.setObject(disabledKey, QVariantList(disabled.begin(), disabled.end()));

    QVariantMap shortcuts;
    for (const auto &[action, text] : storedShortcuts) shortcuts.insert(rawValue(action), text);
    defaults.setObject(shortcutsKey, shortcuts);
}
