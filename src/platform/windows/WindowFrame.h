// The frameless top-level widget of one tab group: title bar, menu bar and the selected window's content.
#pragma once

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>

class QDialog;
class QMenuBar;
class QStackedWidget;
class TabGroup;
class TabStrip;
class TitleBar;
class Window;

class WindowFrame final : public QWidget {
    Q_OBJECT
public:
    // Made by its group (TabGroup::frame()) and deleted with it.
    explicit WindowFrame(TabGroup *group);
    ~WindowFrame() override;
    WindowFrame(const WindowFrame &) = delete;
    WindowFrame &operator=(const WindowFrame &) = delete;

    TabGroup *tabGroup() const { return m_group; }
    Window *selectedWindow() const;
    TitleBar *titleBar() const { return m_titleBar; }
    // The bar under the title bar that shows the application's main menu.
    QMenuBar *menuBar() const;

    // The tab bar: shown while the group has two or more windows, or for a lone window whose bar
    // was shown on purpose.
    TabStrip *tabStrip() const { return m_tabStrip; }
    bool isTabBarVisible() const;
    // Shows or hides the bar of a lone window; a group of several always shows its bar.
    void setTabBarVisible(bool visible);

    // Trailing title-bar accessories of the frame itself, before those of the selected window;
    // the frame owns them until removed.
    void addTitlebarAccessory(QWidget *accessory);
    void removeTitlebarAccessory(QWidget *accessory);
    // The accessories the title bar shows: the frame's, then the selected window's.
    QList<QWidget *> titlebarAccessories() const;

    // The frame size that gives the selected window's content the given size.
    QSize frameSizeForContentSize(const QSize &content) const;

    bool isFloating() const { return m_floating; }
    bool isZoomed() const;
    void zoom();
    // Shows (restoring from minimised) and raises without taking focus.
    void orderFront();

    // A window-modal dialog on this frame. One shows at a time; later ones wait their turn. The
    // completion runs with the dialog's result when it finishes.
    void beginSheet(QDialog *sheet, std::function<void(int)> completion = {});
    QDialog *attachedSheet() const;

    // Width of the edges that resize the frame.
    static constexpr int resizeBorder = 5;

Q_SIGNALS:
    // The title bar is being dragged (past the drag distance) and where the pointer is.
    void titleBarDragStarted(const QPoint &global);
    void titleBarDragMoved(const QPoint &global);
    void titleBarDragFinished(const QPoint &global);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // Right clicks no view of the frame answered: the title bar's or the background's menu.
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    friend class TabGroup;
    friend class Window;
    void adoptWindow(Window *window);
    void updateTabStrip();
    void updateTitlebarAccessories();
    void requestNewTab();
    void releaseWindow(Window *window);
    void showSelectedWindow();
    void updateTitle();
    void applyLevel();
    void refreshWindowStates();
    void updateMargins();
    void startNextSheet();

    void beginTitleBarDrag(const QPoint &global);
    void continueTitleBarDrag(const QPoint &global);
    void endTitleBarDrag(const QPoint &global);
    // Tells the selected window too: it is the one being dragged.
    void announceTitleBarDrag(const QPoint &global);
    // Moves and resizes are done by hand on X11 (the pointer stays ours throughout).
    static bool movesByHand();
    QRect availableAreaAt(const QPoint &global) const;

    struct Sheet {
        QPointer<QDialog> dialog;
        std::function<void(int)> completion;
    };

    TabGroup *m_group;
    TitleBar *m_titleBar;
    QMenuBar *m_menuBar;
    TabStrip *m_tabStrip;
    QStackedWidget *m_stack;
    QList<QPointer<QWidget>> m_ownAccessories;
    bool m_loneTabBarShown = false;
    QList<Sheet> m_sheets;
    bool m_floating = false;

    enum class Drag { none, pending, moving, resizing };
    Drag m_drag = Drag::none;
    QPoint m_dragStart;
    QRect m_dragStartGeometry;
    Qt::Edges m_dragEdges;
};
