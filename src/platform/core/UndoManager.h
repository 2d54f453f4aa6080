// Undo and redo history built from groups of closures, with grouping by event-loop turn.
#pragma once

#include <QObject>
#include <QString>
#include <deque>
#include <functional>
#include <vector>

// Main thread only. An undo step is a closed top-level group of actions; undoing a step runs its
// actions newest first, and whatever they register while undoing becomes the matching redo step.
//
// Grouping: registrations go into the open group; nested groups merge into their parent, so only
// the outermost group becomes a step. With no group open, a registration opens one itself and the
// manager closes it on the next turn of the event loop. While grouping by event is on, any
// outermost group still open at the end of the turn is closed then, so one input event makes one
// step. With grouping by event off a registration outside any group is a caller's mistake: it
// still opens a group closed on the next turn, so the edit stays undoable instead of being lost.
//
// Misuse never corrupts the history: ending a group that is not open, enabling registration that
// is not disabled, and undo()/redo() inside an explicitly opened group or during a replay are
// ignored. Actions may register, regroup, change the levels or remove actions while they run;
// actions removed during a replay are not run. Dropped actions are destroyed only once the
// manager's state is consistent again, so their captures may call back into the manager.
// An action must not destroy the manager.
class UndoManager : public QObject {
    Q_OBJECT
public:
    explicit UndoManager(QObject *parent = nullptr);
    ~UndoManager() override;

    // Ignored while registration is disabled or when the action is empty. target only identifies
    // the action for removeAllActions(target); it is never dereferenced.
    void registerUndo(const void *target, std::function<void()> action);

    void beginUndoGrouping();
    void endUndoGrouping(); // ignored at level 0
    int groupingLevel() const { return m_level; }
    bool groupsByEvent() const { return m_groupsByEvent; }
    void setGroupsByEvent(bool on);

    void undo(); // does nothing when canUndo() is false
    void redo(); // does nothing when canRedo() is false
    bool canUndo() const;
    bool canRedo() const;
    bool isUndoing() const { return m_replay == Replay::Undoing; }
    bool isRedoing() const { return m_replay == Replay::Redoing; }
    int undoCount() const { return int(m_undoStack.size()); } // closed steps only
    int redoCount() const { return int(m_redoStack.size()); }

    // Names the open group (during a replay: the step being built); ignored when none is open.
    void setActionName(const QString &name);
    QString undoActionName() const;
    QString redoActionName() const;
    QString undoMenuItemTitle() const; // "Undo" or "Undo " + name
    QString redoMenuItemTitle() const; // "Redo" or "Redo " + name

    // 0 = unlimited; negative counts as 0. The oldest steps of both stacks go first.
    void setLevelsOfUndo(int levels);
    int levelsOfUndo() const { return m_levels; }

    // Nesting counter; registration is enabled again only after as many enables as disables.
    void disableUndoRegistration();
    void enableUndoRegistration();
    bool isUndoRegistrationEnabled() const { return m_disabled == 0; }

    // Clears both stacks and the open group's actions; grouping level and the registration
    // counter stay as they are, so callers' begin/end and disable/enable pairs stay balanced.
    void removeAllActions();
    // Drops target's actions everywhere; steps left empty disappear.
    void removeAllActions(const void *target);

    // Marks a point the history must be able to return to (a save): the event's open group is
    // closed, so the next registration opens a new step, and the run of typing a client is
    // extending ends (see coalescingEpoch()). A group its opener closes itself (nested, or with
    // grouping by event off) stays open.
    void breakCoalescing();
    // Changes with breakCoalescing() and removeAllActions(); a client extends an earlier step only
    // while the epoch it recorded with that step is still current.
    quint64 coalescingEpoch() const { return m_coalescingEpoch; }

    // Internal consistency, for tests.
    bool checkInvariants() const;

Q_SIGNALS:
    // Before any group closes, while groupingLevel() still counts it; undo() and redo() are
    // refused while it is out.
    void willCloseUndoGroup();
    void changed(); // what canUndo/canRedo or the action names answer may have changed
    // The first action of a new step was registered (never while undoing or redoing): together
    // with didUndo() and didRedo() this moves a document's change count once per step.
    void didOpenUndoStep();
    void didUndo();
    void didRedo();

private:
    struct Action {
        const void *target = nullptr;
        std::function<void()> run;
    };
    struct Group {
        std::vector<Action> actions;
        QString name;
    };
    using Stack = std::deque<Group>;
    enum class Replay { None, Undoing, Redoing };

    bool eventGrouped() const { return m_groupsByEvent || m_implicitGroup; }
    bool undoWouldCloseOpenGroup() const;
    void ensureEventClose();
    void closeEventGroup();
    void pushClosed(Group group);
    void trim(Stack &stack, Stack &dropped) const;
    void replay(Stack &from, Replay mode);
    void notifyChanged();

    Stack m_undoStack;
    Stack m_redoStack;
    Group m_open;                    // the step being built while m_level > 0
    std::vector<Action> m_replaying; // actions of the step being undone or redone, run from the back
    int m_level = 0;
    int m_levels = 0;
    int m_disabled = 0;
    int m_closingNotifications = 0; // willCloseUndoGroup() emissions in progress
    quint64 m_coalescingEpoch = 0;
    Replay m_replay = Replay::None;
    bool m_groupsByEvent = true;
    bool m_implicitGroup = false; // the open outermost group was opened by a registration
    bool m_eventClosePending = false;
    bool m_tearingDown = false;
};
