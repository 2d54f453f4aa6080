// Undo groups, stacks, replay and the event-turn closing of UndoManager.
#include "platform/core/UndoManager.h"

#include <algorithm>
#include <utility>

UndoManager::UndoManager(QObject *parent) : QObject(parent) {}

UndoManager::~UndoManager() {
    // Destroy the actions while the members still exist: a capture's destructor may call back in.
    m_tearingDown = true;
    removeAllActions();
}

void UndoManager::registerUndo(const void *target, std::function<void()> action) {
    if (!action || m_disabled > 0) return;
    Stack dropped; // destroyed on return, after the state is complete
    if (m_level == 0) {
        m_level = 1;
        m_implicitGroup = true;
        ensureEventClose();
    }
    const bool opensStep = m_replay == Replay::None && m_open.actions.empty();
    if (m_replay == Replay::None) std::swap(dropped, m_redoStack); // a new edit ends the redo chain
    m_open.actions.push_back({target, std::move(action)});
    notifyChanged();
    if (opensStep) Q_EMIT didOpenUndoStep();
}

void UndoManager::beginUndoGrouping() {
    ++m_level;
    if (m_level == 1 && eventGrouped()) ensureEventClose();
}

void UndoManager::endUndoGrouping() {
    if (m_level == 0) return;
    ++m_closingNotifications;
    Q_EMIT willCloseUndoGroup();
    --m_closingNotifications;
    if (m_level == 0) return; // an observer closed it already
    --m_level;
    if (m_level > 0) {
        if (m_level == 1 && eventGrouped()) ensureEventClose();
        return;
    }
    m_implicitGroup = false;
    pushClosed(std::exchange(m_open, Group{}));
}

void UndoManager::breakCoalescing() {
    ++m_coalescingEpoch;
    if (m_replay == Replay::None && m_level == 1 && eventGrouped()) endUndoGrouping();
}

void UndoManager::setGroupsByEvent(bool on) {
    m_groupsByEvent = on;
    if (m_level == 1 && eventGrouped()) ensureEventClose();
}

void UndoManager::ensureEventClose() {
    if (m_eventClosePending || m_replay != Replay::None || m_tearingDown) return;
    m_eventClosePending = true;
    // Queued on this object, so it is dropped if the manager goes away first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_eventClosePending = false;
            closeEventGroup();
        },
        Qt::QueuedConnection);
}

void UndoManager::closeEventGroup() {
    // A replay that spins a nested event loop keeps its group; the replay closes it itself.
    if (m_replay != Replay::None) return;
    if (m_level == 1 && eventGrouped()) endUndoGrouping();
}

void UndoManager::pushClosed(Group group) {
    if (group.actions.empty()) return;
    Stack &stack = m_replay == Replay::Undoing ? m_redoStack : m_undoStack;
    stack.push_back(std::move(group));
    Stack dropped;
    trim(stack, dropped);
    notifyChanged();
}

void UndoManager::trim(Stack &stack, Stack &dropped) const {
    if (m_levels <= 0) return;
    while (int(stack.size()) > m_levels) {
        dropped.push_back(std::move(stack.front()));
        stack.pop_front();
    }
}

bool UndoManager::undoWouldCloseOpenGroup() const { return m_replay == Replay::None && m_level == 1 && eventGrouped(); }

bool UndoManager::canUndo() const {
    if (m_replay != Replay::None || m_closingNotifications > 0) return false;
    if (m_level == 0) return !m_undoStack.empty();
    return undoWouldCloseOpenGroup() && (!m_open.actions.empty() || !m_undoStack.empty());
}

bool UndoManager::canRedo() const {
    if (m_replay != Replay::None || m_closingNotifications > 0) return false;
    // Registering into the open group has already cleared the redo stack.
    return (m_level == 0 || undoWouldCloseOpenGroup()) && !m_redoStack.empty();
}

void UndoManager::undo() {
    if (!canUndo()) return;
    if (m_level == 1) endUndoGrouping();
    if (m_level != 0 || m_undoStack.empty()) return; // a will-close observer reopened or emptied it
    replay(m_undoStack, Replay::Undoing);
}

void UndoManager::redo() {
    if (!canRedo()) return;
    if (m_level == 1) endUndoGrouping();
    if (m_level != 0 || m_redoStack.empty()) return;
    replay(m_redoStack, Replay::Redoing);
}

void UndoManager::replay(Stack &from, Replay mode) {
    Group step = std::move(from.back());
    from.pop_back();
    m_replay = mode;
    m_level = 1;
    m_open = Group{{}, step.name};
    m_replaying = std::move(step.actions);
    // Taken one at a time from the member, so removeAllActions() from inside an action reaches
    // the ones not run yet.
    while (!m_replaying.empty()) {
        Action action = std::move(m_replaying.back());
        m_replaying.pop_back();
        action.run();
    }
    // Close what the replay opened, including groups its actions left unbalanced.
    while (m_level > 0) endUndoGrouping();
    m_replay = Replay::None;
    notifyChanged();
    if (mode == Replay::Undoing)
        Q_EMIT didUndo();
    else
        Q_EMIT didRedo();
}

void UndoManager::setActionName(const QString &name) {
    if (m_level == 0 || m_open.name == name) return;
    m_open.name = name;
    notifyChanged();
}

QString UndoManager::undoActionName() const {
    if (undoWouldCloseOpenGroup() && !m_open.actions.empty()) return m_open.name;
    return m_undoStack.empty() ? QString() : m_undoStack.back().name;
}

QString UndoManager::redoActionName() const { return m_redoStack.empty() ? QString() : m_redoStack.back().name; }

QString UndoManager::undoMenuItemTitle() const {
    const QString name = undoActionName();
    return name.isEmpty() ? tr("Undo") : tr("Undo") + u' ' + name;
}

QString UndoManager::redoMenuItemTitle() const {
    const QString name = redoActionName();
    return name.isEmpty() ? tr("Redo") : tr("Redo") + u' ' + name;
}

void UndoManager::setLevelsOfUndo(int levels) {
    levels = std::max(levels, 0);
    if (levels == m_levels) return;
    m_levels = levels;
    Stack dropped;
    trim(m_undoStack, dropped);
    trim(m_redoStack, dropped);
    if (!dropped.empty()) notifyChanged();
}

void UndoManager::disableUndoRegistration() { ++m_disabled; }

void UndoManager::enableUndoRegistration() {
    if (m_disabled > 0) --m_disabled;
}

void UndoManager::removeAllActions() {
    ++m_coalescingEpoch; // no client may extend a step that is gone
    Stack droppedUndo = std::exchange(m_undoStack, Stack{});
    Stack droppedRedo = std::exchange(m_redoStack, Stack{});
    std::vector<Action> droppedOpen = std::exchange(m_open.actions, {});
    std::vector<Action> droppedReplay = std::exchange(m_replaying, {});
    notifyChanged();
}

void UndoManager::removeAllActions(const void *target) {
    std::vector<Action> dropped;
    auto strip = [&](std::vector<Action> &actions) {
        std::vector<Action> kept;
        kept.reserve(actions.size());
        for (Action &action : actions) (action.target == target ? dropped : kept).push_back(std::move(action));
        actions = std::move(kept);
    };
    auto stripStack = [&](Stack &stack) {
        for (Group &group : stack) strip(group.actions);
        std::erase_if(stack, [](const Group &group) { return group.actions.empty(); });
    };
    stripStack(m_undoStack);
    stripStack(m_redoStack);
    strip(m_open.actions);
    strip(m_replaying);
    if (dropped.empty()) return;
    ++m_coalescingEpoch;
    notifyChanged();
}

void UndoManager::notifyChanged() {
    // One signal at the end of a replay instead of one per action.
    if (m_replay == Replay::None && !m_tearingDown) Q_EMIT changed();
}

bool UndoManager::checkInvariants() const {
    auto stackOk = [this](const Stack &stack) {
        if (m_levels > 0 && int(stack.size()) > m_levels) return false;
        return std::none_of(stack.begin(), stack.end(), [](const Group &g) { return g.actions.empty(); });
    };
    if (m_level < 0 || m_disabled < 0 || m_levels < 0) return false;
    if (m_level == 0 && (!m_open.actions.empty() || m_implicitGroup)) return false;
    if (m_replay == Replay::None && !m_replaying.empty()) return false;
    return stackOk(m_undoStack) && stackOk(m_redoStack);
}
