// One note's window: title, file, edited state, content and level, shown inside a frame's group.
#pragma once

#include "platform/windows/WindowLevel.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

class QDialog;
class QWidget;
class TabGroup;
class WindowDelegate;
class WindowFrame;

// Every window is in exactly one TabGroup from construction to destruction; the group's frame is
// the top-level widget it appears in. The window owns its content and tab accessory widgets.
class Window final : public QObject {
    Q_OBJECT
public:
    explicit Window(QObject *parent = nullptr);
    ~Window() override;
    Window(const Window &) = delete;
    Window &operator=(const Window &) = delete;

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    // Empty when the window represents no file.
    QString representedFilename() const { return m_representedFilename; }
    void setRepresentedFilename(const QString &path);
    bool isDocumentEdited() const { return m_edited; }
    void setDocumentEdited(bool edited);

    // The widget shown while this window is its group's selected one; the window takes ownership.
    QWidget *contentView() const { return m_contentView.data(); }
    void setContentView(QWidget *content);
    // The view a tab bar shows inside this window's tab; the window takes ownership. May be null.
    QWidget *tabAccessoryView() const { return m_tabAccessoryView.data(); }
    void setTabAccessoryView(QWidget *view);

    // Trailing title-bar accessories, shown by the frame while this window is selected; the
    // window owns them until removed (then they are handed back hidden, without a parent).
    void addTitlebarAccessory(QWidget *accessory);
    void removeTitlebarAccessory(QWidget *accessory);
    QList<QWidget *> titlebarAccessories() const;

    WindowLevel level() const { return m_level; }
    void setLevel(WindowLevel level);

    WindowDelegate *delegate() const { return m_delegate; }
    void setDelegate(WindowDelegate *delegate) { m_delegate = delegate; }

    TabGroup *tabGroup() const { return m_tabGroup; }
    // The frame of this window's group, created on first use.
    WindowFrame *frame() const;

    // Shown and not minimised.
    bool isVisible() const;
    bool isMiniaturized() const;
    // The selected window of the active frame.
    bool isKeyWindow() const { return m_key; }
    // The window-modal dialog attached to this window's frame, if any.
    QDialog *attachedSheet() const;

    // Selects this window in its group, shows the frame, raises and activates it.
    void makeKeyAndOrderFront();
    void orderFront();
    void miniaturize();
    void deminiaturize();
    void zoom();
    // Asks the delegate first; closes when it agrees. Returns whether the window closed.
    bool performClose();
    // Closes without asking: the window leaves its group and stays alive, hidden.
    void close();

Q_SIGNALS:
    void titleChanged(const QString &title);
    void representedFilenameChanged(const QString &path);
    void documentEditedChanged(bool edited);
    void contentViewChanged();
    void tabAccessoryViewChanged();
    void titlebarAccessoriesChanged();
    // A context menu was asked for on this window's tab, at the global position.
    void tabContextMenuRequested(const QPoint &global);
    // A context menu was asked for on the title bar while this window is the frame's selected one.
    void titleBarContextMenuRequested(const QPoint &global);
    // The frame began moving with its title bar dragged while this window is its selected one.
    void titleBarDragStarted(const QPoint &global);
    // A context menu was asked for on the frame below its title bar, outside any view with a menu
    // of its own, while this window is the frame's selected one.
    void backgroundContextMenuRequested(const QPoint &global);
    void levelChanged(WindowLevel level);
    void miniaturizedChanged(bool miniaturized);
    void visibleChanged(bool visible);
    void keyChanged(bool key);
    void tabGroupChanged(TabGroup *group);
    void willClose();

private:
    friend class TabGroup;
    friend class WindowFrame;
    void setTabGroup(TabGroup *group);
    // Driven by the frame as it is shown, minimised, activated or changes selection.
    void updateFrameState(bool visible, bool miniaturized, bool key);

    QString m_title;
    QString m_representedFilename;
    bool m_edited = false;
    WindowLevel m_level = WindowLevel::normal;
    QPointer<QWidget> m_contentView;
    QPointer<QWidget> m_tabAccessoryView;
    QList<QPointer<QWidget>> m_titlebarAccessories;
    WindowDelegate *m_delegate = nullptr;
    TabGroup *m_tabGroup = nullptr;
    bool m_visible = false;
    bool m_miniaturized = false;
    bool m_key = false;
    bool m_closing = false;
};
