// MenuBarPanelController: geometry, rows, keyboard and dismissal of the tray's document panel.
#include "menubar/MenuBarPanelController.h"

#include "menubar/MenuBarPanel.h"
#include "menubar/MenuBarPanelRowView.h"
#include "menubar/PanelColors.h"
#include "menubar/PanelCommandButton.h"
#include "menubar/PanelRootView.h"
#include "menubar/PanelSelectionRow.h"
#include "menubar/PanelTextButton.h"
#include "platform/core/ThemeWatcher.h"
#include "preferences/ChromeFont.h"
#include "preferences/QuickActionPreferences.h"
#include "preferences/QuickActionShortcut.h"
#include "preferences/ShortcutDisplay.h"
#include "titlebar/TitlebarActionButton.h"

#include <QApplication>
#include <QCursor>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <cmath>

namespace {

// Height kept below the list: the divider sits 8 below it, the buttons start at 19 and are 28
// high, so they end at 47 and 9 remain as margin. Changing the offsets in layout() means changing
// this too.
constexpr int bottomArea = 56;

QLabel *makeLabel(QWidget *parent, const QFont &font, Qt::Alignment alignment) {
    auto *label = new QLabel(parent);
    label->setFont(font);
    label->setAlignment(alignment);
    return label;
}

QFrame *makeSeparator(QWidget *parent) {
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setLineWidth(1);
    // A plain line is drawn in the WindowText colour, so that role is the one to set.
    QPalette palette = line->palette();
    palette.setColor(QPalette::WindowText, PanelColors::of(*parent).separator);
    line->setPalette(palette);
    return line;
}

int textWidth(const QLabel *label) {
    return static_cast<int>(std::ceil(label->fontMetrics().horizontalAdvance(label->text())));
}

// Leaves out the keypad flag, so that a key on the numeric pad compares equal to its plain
// counterpart.
Qt::KeyboardModifiers relevantModifiers(Qt::KeyboardModifiers modifiers) {
    return modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

QString settingsToolTip(const QuickActionPreferences &shortcuts) {
    if (const auto shortcut = shortcuts.shortcut(QuickActionIdentifier::options))
        return MenuBarPanelController::tr("Settings (") + ShortcutDisplay::displayString(*shortcut) + QLatin1Char(')');
    return MenuBarPanelController::tr("Settings");
}

} // namespace

// The reload fills the panel before it is shown, so rowsProvider is called during construction and
// must be ready by then.
MenuBarPanelController::MenuBarPanelController(const QuickActionPreferences &shortcuts, Callbacks callbacks)
    : m_shortcuts(shortcuts), m_callbacks(std::move(callbacks)) {
    build();
    reload();
}

MenuBarPanelController::~MenuBarPanelController() {
    // Leaving without a dismissal still removes the monitors; nobody is told any more.
    m_callbacks.onDismiss = nullptr;
    dismiss();
}

// Creates the widgets once, without positions; layout() places them by hand and updateTexts() sets
// what depends on the mode. They are children of the panel, which deletes them.
void MenuBarPanelController::build() {
    m_panel = std::make_unique<MenuBarPanel>();
    m_panel->setDeactivationHandler([this] {
        // With the pointer on the tray item the panel stays up: the click being made there reaches
        // togglePanel(), which closes it. Dismissing here as well would let that click open it
        // again.
        if (pointerInStatusButton()) return;
        // Set before dismiss(), because the onDismiss handler asks during that call how the panel
        // was closed.
        m_dismissedByLeaving = true;
        dismiss();
    });
    m_root = new PanelRootView(m_panel.get());

    m_heading = makeLabel(m_root, ChromeFont::system(14, QFont::DemiBold), Qt::AlignLeft | Qt::AlignVCenter);
    const QFont small = ChromeFont::system(10);
    m_autoPasteHeading = makeLabel(m_root, small, Qt::AlignCenter);
    m_autoPasteHeading->setText(tr("Auto Paste"));
    m_pinHeading = makeLabel(m_root, small, Qt::AlignCenter);
    m_pinHeading->setText(tr("Pin"));
    for (QLabel *label : {m_autoPasteHeading, m_pinHeading}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, PanelColors::of(*label).secondaryLabel);
        label->setPalette(palette);
    }

    m_backButton = new PanelTextButton(m_root);
    m_backButton->setText(tr("\u2039 Back"));
    m_backButton->setFont(ChromeFont::system(12));
    m_backButton->setAlignment(Qt::AlignCenter);
    connect(m_backButton, &QAbstractButton::clicked, this, [this] { showOpenDocuments(); });

    m_scrollView = new QScrollArea(m_root);
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // layout() gives the list its full height itself; a resizable widget would be fitted to the
    // viewport instead.
    m_scrollView->setWidgetResizable(false);
    m_scrollView->setFocusPolicy(Qt::NoFocus);
    m_scrollView->viewport()->setAutoFillBackground(false);
    // Made without a parent, as setWidget() takes ownership. It can hold the focus itself, which
    // gives the keyboard a place when no row button is focused or there are no rows.
    m_list = new QWidget;
    m_list->setFocusPolicy(Qt::StrongFocus);
    m_list->setAccessibleName(tr("Open documents"));
    m_list->setAutoFillBackground(false);
    m_scrollView->setWidget(m_list);
    // A focused row scrolled out of sight gives the focus back to the list.
    connect(m_scrollView->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        QWidget *focus = QApplication::focusWidget();
        if (!focus || focus == m_list || !m_list->isAncestorOf(focus)) return;
        const QRect visible(m_scrollView->viewport()->mapTo(m_list, QPoint()), m_scrollView->viewport()->size());
        const QRect focusRect(focus->mapTo(m_list, QPoint()), focus->size());
        if (!visible.intersects(focusRect)) m_list->setFocus(Qt::OtherFocusReason);
    });

    m_emptyLabel = makeLabel(m_root, ChromeFont::system(13), Qt::AlignCenter);
    m_divider = makeSeparator(m_root);
    m_headerDivider = makeSeparator(m_root);

    // The wide plus sign when the font has it; many Linux fonts do not, and a box is worse.
    const QFontMetrics commandMetrics(ChromeFont::system(13));
    const QString plus = commandMetrics.inFontUcs4(0xFF0B) ? QStringLiteral("\uFF0B") : QStringLiteral("+");
    m_newButton = new PanelCommandButton(plus + QLatin1Char(' ') + tr("New"), m_root);
    m_newButton->setToolTip(
        tr("New Document (%1)").arg(QKeySequence(QKeySequence::New).toString(QKeySequence::NativeText)));
    m_newButton->setAccessibleName(tr("New Document"));
    m_openButton = new PanelCommandButton(tr("Open\u2026"), m_root);
    m_openButton->setToolTip(
        tr("Open\u2026 (%1)").arg(QKeySequence(QKeySequence::Open).toString(QKeySequence::NativeText)));
    m_openButton->setAccessibleName(tr("Open File"));
    m_recentButton = new PanelCommandButton(tr("Open Recent\u2026"), m_root);
    m_recentButton->setAccessibleName(tr("Open Recent"));
    m_settingsButton = new PanelCommandButton(tr("Settings\u2026"), m_root);
    m_settingsButton->setAccessibleName(tr("Settings"));
    connect(m_newButton, &QAbstractButton::clicked, this, [this] {
        // The callbacks are tested at each use because dismiss() empties them while the buttons
        // still exist.
        if (m_callbacks.onNewDocument) m_callbacks.onNewDocument();
    });
    connect(m_openButton, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.onOpenDocument) m_callbacks.onOpenDocument();
    });
    connect(m_recentButton, &QAbstractButton::clicked, this, [this] { showRecentDocuments(); });
    connect(m_settingsButton, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.onSettings) m_callbacks.onSettings();
    });
    // Reached by Tab but not focused by a mouse click, so a click leaves the keyboard focus where
    // it was.
    for (QWidget *widget :
         std::initializer_list<QWidget *>{m_newButton, m_openButton, m_recentButton, m_settingsButton, m_backButton})
        widget->setFocusPolicy(Qt::TabFocus);
}

// The heading's width plus 8, but at least 76: a heading of 60 gives 76, one of 80 gives 88. The
// rows use the same number, which keeps their buttons under the heading.
int MenuBarPanelController::autoPasteColumnWidth() const { return std::max(textWidth(m_autoPasteHeading) + 8, 76); }

int MenuBarPanelController::pinColumnWidth() const { return std::max(textWidth(m_pinHeading) + 8, 44); }

PanelSelectionRow *MenuBarPanelController::rowView(int row) const {
    return row >= 0 && row < m_rowViews.size() ? m_rowViews[row] : nullptr;
}

MenuBarPanelRowView *MenuBarPanelController::cellView(int row) const {
    PanelSelectionRow *view = rowView(row);
    return view ? view->cell() : nullptr;
}

// Makes one view for each row, in the same order; the other methods rely on a shared index. The
// old views are deleted at once, so a focused button among them loses the focus and reload() has
// to restore it.
void MenuBarPanelController::rebuildRowViews() {
    qDeleteAll(m_rowViews);
    m_rowViews.clear();
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        auto *view = new PanelSelectionRow(m_list);
        view->cell()->setActionHandler(
            [this](const MenuBarPanelRowId &id, MenuBarPanelAction action) { rowButtonAction(id, action); });
        // A child added to a parent that is already visible stays hidden until it is shown.
        view->show();
        m_rowViews.append(view);
    }
    configureRowViews();
}

// Needs as many views as rows. It updates them in place, so focus and scroll position survive.
void MenuBarPanelController::configureRowViews() {
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        PanelSelectionRow *view = m_rowViews[i];
        view->setCurrentDocument(m_mode == MenuBarPanelMode::open && m_rows[i].isCurrent);
        // The last row draws no separator: of three rows, the first two do.
        view->setDrawsSeparator(i + 1 < m_rows.size());
        view->cell()->setColumnWidths(autoPasteColumnWidth(), pinColumnWidth());
        view->cell()->configure(m_rows[i], m_mode, m_shortcuts);
    }
}

bool MenuBarPanelController::focusIsInList() const {
    const QWidget *focus = QApplication::focusWidget();
    return focus && (focus == m_list || m_list->isAncestorOf(focus));
}

// Fetches the rows and keeps selection and focus on the same document where possible. Rows with
// unchanged identities are updated in place; otherwise the views are made anew and the selection
// is found again by id.
void MenuBarPanelController::reload() {
    if (m_dismissed) return;
    const QList<MenuBarPanelRow> rows =
        m_callbacks.rowsProvider ? m_callbacks.rowsProvider(m_mode) : QList<MenuBarPanelRow>();
    // Focus, selected index and id are read before m_rows is replaced and the views are deleted;
    // afterwards they could not be found out.
    const bool focusWasInList = focusIsInList();
    const int oldSelected = m_selectedRow;
    std::optional<MenuBarPanelRowId> selectedId;
    if (oldSelected >= 0 && oldSelected < m_rows.size()) selectedId = m_rows[oldSelected].id;

    // The ids must match position by position, so a mere change of order also leads to a rebuild.
    bool sameIdentities = rows.size() == m_rows.size() && rows.size() == m_rowViews.size();
    for (qsizetype i = 0; sameIdentities && i < rows.size(); ++i) sameIdentities = rows[i].id == m_rows[i].id;
    m_rows = rows;
    if (sameIdentities) {
        configureRowViews();
    } else {
        rebuildRowViews();
        m_selectedRow = -1;
        int found = -1;
        for (qsizetype i = 0; selectedId && i < m_rows.size(); ++i)
            if (m_rows[i].id == *selectedId) found = static_cast<int>(i);
        if (found >= 0) {
            if (focusWasInList)
                focusRow(found, m_keyboardColumn);
            else
                selectRow(found);
        } else if (focusWasInList) {
            // The selected row is gone, so the focus goes to the row now at its index, or to the
            // last one. With row 3 of four removed, min(3, 2) gives row 2.
            if (!m_rows.isEmpty())
                focusRow(std::min(std::max(oldSelected, 0), static_cast<int>(m_rows.size()) - 1), m_keyboardColumn);
            else
                m_list->setFocus(Qt::OtherFocusReason);
        }
    }
    updateTexts();
    layout();
}

void MenuBarPanelController::updateTexts() {
    const bool recent = m_mode == MenuBarPanelMode::recent;
    m_heading->setText(recent ? tr("Recent Documents") : tr("Open Documents"));
    m_list->setAccessibleName(recent ? tr("Recent documents") : tr("Open documents"));
    m_backButton->setVisible(recent);
    m_autoPasteHeading->setVisible(!recent);
    m_pinHeading->setVisible(!recent);
    m_recentButton->setVisible(!recent);
    m_emptyLabel->setText(recent ? tr("No recent documents") : tr("No open documents"));
    m_emptyLabel->setVisible(m_rows.isEmpty());
    // Read anew on each reload, so a changed shortcut shows up while the panel is open.
    m_settingsButton->setToolTip(settingsToolTip(m_shortcuts));
}

// Computes the size from the content and places every widget. It must run after updateTexts(),
// because the size hints depend on the texts.
void MenuBarPanelController::layout() {
    const bool recent = m_mode == MenuBarPanelMode::recent;
    // The open documents have column headings from 64 to 79, so their list starts at 80; the
    // recent ones have none.
    const int listTop = recent ? 64 : 80;
    int listHeight =
        m_rows.isEmpty() ? (recent ? 40 : 72) : rowHeight * std::min(static_cast<int>(m_rows.size()), visibleRows);
    // Keeps the panel within the screen. With 400 available and the list at 80, at most 400 - 80 -
    // 56 - 12 = 252 is left for it; it does not go below 40 through this limit.
    if (!m_availableFrame.isEmpty())
        listHeight = std::min(listHeight, std::max(m_availableFrame.height() - listTop - bottomArea - 12, 40));

    const int backWidth = std::max(m_backButton->sizeHint().width(), 56);
    // In recent mode the heading follows the Back button, which starts at 12, with a gap of 6: a
    // width of 56 puts it at 74.
    const int headingX = recent ? 18 + backWidth : 16;
    const int newWidth = m_newButton->sizeHint().width();
    // The widths needed by the header and by the bottom row; the larger one wins, with
    // minimumWidth as the floor. The 28 is a gap of 12 and a margin of 16, the 48 two margins of
    // 16 and two gaps of 8.
    const int a = m_heading->sizeHint().width() + headingX + newWidth + 28;
    const int b = m_openButton->sizeHint().width() + m_recentButton->sizeHint().width() +
                  m_settingsButton->sizeHint().width() + 48;
    const int width = std::max({minimumWidth, a, b});
    const int height = listTop + listHeight + bottomArea;

    m_root->setGeometry(0, 0, width, height);
    m_panel->setFixedSize(width, height);
    // The first layout runs from the constructor, before showBelow() has given a button, so there
    // is nothing to place by yet.
    if (m_panel->isVisible() || !m_statusButtonRect.isNull())
        m_panel->move(placement(QSize(width, height), m_statusButtonRect, m_availableFrame));

    const int newX = width - 16 - newWidth;
    m_newButton->setGeometry(newX, 15, newWidth, 28);
    m_backButton->setGeometry(12, 15, backWidth, 28);
    m_heading->setGeometry(headingX, 19, newX - 12 - headingX, 21);
    m_headerDivider->setGeometry(16, 55, width - 32, 1);

    const int pinWidth = pinColumnWidth();
    const int pinX = width - 16 - pinWidth;
    const int autoPasteWidth = autoPasteColumnWidth();
    m_pinHeading->setGeometry(pinX, 64, pinWidth, 15);
    m_autoPasteHeading->setGeometry(pinX - autoPasteWidth, 64, autoPasteWidth, 15);

    m_scrollView->setGeometry(16, listTop, width - 32, listHeight);
    // The list has the height of its full set of rows while the scroll area shows listHeight of
    // it; what is over can be scrolled.
    m_list->resize(width - 32, rowHeight * static_cast<int>(m_rows.size()));
    for (qsizetype i = 0; i < m_rowViews.size(); ++i)
        m_rowViews[i]->setGeometry(0, static_cast<int>(i) * rowHeight, width - 32, rowHeight);
    m_emptyLabel->setGeometry(16, listTop + (listHeight - 18) / 2, width - 32, 18);
    m_divider->setGeometry(16, listTop + listHeight + 8, width - 32, 1);

    const int bottomY = listTop + listHeight + 19;
    const int openWidth = m_openButton->sizeHint().width();
    m_openButton->setGeometry(16, bottomY, openWidth, 28);
    m_recentButton->setGeometry(16 + openWidth + 8, bottomY, m_recentButton->sizeHint().width(), 28);
    const int settingsWidth = m_settingsButton->sizeHint().width();
    m_settingsButton->setGeometry(width - 16 - settingsWidth, bottomY, settingsWidth, 28);
}

// Centres the panel on the button and then moves it 6 inside the area. A button at 1800, 24 wide,
// and a panel of 360 give 1632; on an area from 0 to 1920 the right limit of 1554 applies.
QPoint MenuBarPanelController::placement(const QSize &size, const QRect &statusButton, const QRect &available) {
    if (available.isEmpty()) return {0, 0};
    const int availableRight = available.x() + available.width();
    const int availableBottom = available.y() + available.height();
    int x = statusButton.x() + statusButton.width() / 2 - size.width() / 2;
    x = std::max(x, available.x() + 6);
    // Applied after the left limit, so the right edge wins when the panel is too wide for both.
    x = std::min(x, availableRight - size.width() - 6);
    // The panel hangs from the button; a tray at the bottom of the screen pushes it up above.
    int y = std::max(available.y(), statusButton.y() + statusButton.height());
    // With an area 1040 high, a button below it ending at 1080 and a panel of 300, y goes from
    // 1080 to 734.
    y = std::min(y, availableBottom - 6 - size.height());
    return {x, y};
}

// A dismissed controller cannot be shown again; a new one is made for each opening. The two
// rectangles are stored before layout(), which reads them.
void MenuBarPanelController::showBelow(const QRect &statusButtonRect, const QRect &available) {
    if (m_dismissed) return;
    m_statusButtonRect = statusButtonRect;
    m_availableFrame = available;
    layout();
    if (!m_monitoring) {
        m_monitoring = true;
        // Installed on the application, because clicks in other windows of the program have to
        // close the panel too.
        qApp->installEventFilter(this);
        const auto dismissLater = [this] { dismiss(); };
        // A change of screens makes the stored rectangles outdated, so the panel closes rather
        // than being moved.
        m_connections.push_back(connect(qApp, &QGuiApplication::screenAdded, this, dismissLater));
        m_connections.push_back(connect(qApp, &QGuiApplication::screenRemoved, this, dismissLater));
        m_connections.push_back(connect(qApp, &QGuiApplication::primaryScreenChanged, this, dismissLater));
        m_connections.push_back(connect(&ThemeWatcher::shared(), &ThemeWatcher::increaseContrastChanged, m_root,
                                        [this] { m_root->update(); }));
    }
    m_panel->show();
    m_panel->raise();
    m_panel->activateWindow();
    // The list takes the focus and the first row is just selected: Return opens it at once, and no
    // button in it is focused yet.
    m_list->setFocus(Qt::OtherFocusReason);
    if (!m_rows.isEmpty()) selectRow(0);
}

// Changes the selection without touching the focus; an index out of range clears it. All views are
// repainted, as both the old and the new row look different.
void MenuBarPanelController::selectRow(int row) {
    m_selectedRow = row >= 0 && row < m_rows.size() ? row : -1;
    for (PanelSelectionRow *view : m_rowViews) view->update();
}

// Selects a row, scrolls it into view and focuses the button in the given column. The recent list
// has one column, so the column is forced to 0 there.
void MenuBarPanelController::focusRow(int row, int column) {
    if (row < 0 || row >= m_rows.size()) return;
    m_keyboardColumn = m_mode == MenuBarPanelMode::recent ? 0 : column;
    selectRow(row);
    m_scrollView->ensureWidgetVisible(m_rowViews[row], 0, 0);
    m_rowViews[row]->cell()->columnButton(m_keyboardColumn)->setFocus(Qt::TabFocusReason);
    for (PanelSelectionRow *view : m_rowViews) view->update();
}

void MenuBarPanelController::setMode(MenuBarPanelMode mode) {
    if (m_dismissed) return;
    m_mode = mode;
    m_keyboardColumn = 0;
    // Cleared before the reload, which would otherwise look for the old selection in a list of
    // another kind.
    m_selectedRow = -1;
    reload();
    m_scrollView->verticalScrollBar()->setValue(0);
    if (!m_rows.isEmpty()) selectRow(0);
    m_list->setFocus(Qt::OtherFocusReason);
}

void MenuBarPanelController::rowButtonAction(const MenuBarPanelRowId &id, MenuBarPanelAction action) {
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].id == id) {
            selectRow(static_cast<int>(i));
            // The action's number doubles as the column's, so the order of MenuBarPanelAction must
            // match the columns of columnButton().
            m_keyboardColumn = static_cast<int>(action);
            break;
        }
    }
    // Called last, since the handler can reload the rows or dismiss the panel.
    if (m_callbacks.onAction) m_callbacks.onAction(id, action);
}

QList<QWidget *> MenuBarPanelController::focusButtons() const {
    QList<QWidget *> buttons{m_newButton, m_openButton};
    if (m_mode == MenuBarPanelMode::open) buttons.append(m_recentButton);
    buttons.append(m_settingsButton);
    if (m_mode == MenuBarPanelMode::recent) buttons.append(m_backButton);
    return buttons;
}

// Treats the row buttons and then the command buttons as one ring. Two open documents give 6 row
// stops and 4 buttons, 10 in total: after row 1, column 2 (stop 5) comes New at 6, and after stop
// 9 comes 0 again.
void MenuBarPanelController::moveFocus(bool backwards) {
    const int columns = m_mode == MenuBarPanelMode::open ? 3 : 1;
    const int rowStops = static_cast<int>(m_rows.size()) * columns;
    const QList<QWidget *> buttons = focusButtons();
    const int total = rowStops + static_cast<int>(buttons.size());
    const int buttonIndex = static_cast<int>(buttons.indexOf(QApplication::focusWidget()));
    int current = -1;
    // A focused command button counts before the selection, because a row stays selected after the
    // focus has left the list.
    if (buttonIndex >= 0)
        current = buttonIndex + rowStops;
    else if (m_selectedRow >= 0)
        current = m_selectedRow * columns + m_keyboardColumn;
    // Adding total keeps the sum from going negative when stepping back from stop 0. Both modes
    // have four buttons, so total is not zero even without rows.
    const int next = (current + (backwards ? -1 : 1) + total) % total;
    if (next < rowStops)
        focusRow(next / columns, next % columns);
    else
        buttons[next - rowStops]->setFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    for (PanelSelectionRow *view : m_rowViews) view->update();
}

// Returns true when the key is used up; the event filter then keeps it from the focused widget.
// Fixed keys are tested before the user's shortcuts, so Escape, Ctrl+N and Ctrl+O keep their
// meaning whatever is configured.
bool MenuBarPanelController::handleKey(QKeyEvent &event) {
    if (m_dismissed) return false;
    const Qt::KeyboardModifiers modifiers = relevantModifiers(event.modifiers()) & ~Qt::KeypadModifier;
    const int key = event.key();
    if (key == Qt::Key_Escape) {
        dismiss();
        return true;
    }
    if (modifiers == Qt::ControlModifier && (key == Qt::Key_N || key == Qt::Key_O)) {
        const auto &callback = key == Qt::Key_N ? m_callbacks.onNewDocument : m_callbacks.onOpenDocument;
        if (callback) callback();
        return true;
    }
    if (const auto shortcut = QuickActionShortcut::fromKeyEvent(event)) {
        if (shortcut == m_shortcuts.shortcut(QuickActionIdentifier::options)) {
            if (m_callbacks.onSettings) m_callbacks.onSettings();
            return true;
        }
        for (const auto &[action, panelAction] :
             {std::pair{QuickActionIdentifier::autoPaste, MenuBarPanelAction::autoPaste},
              std::pair{QuickActionIdentifier::pin, MenuBarPanelAction::pin}}) {
            // These shortcuts act on the selected row, so they need one, and the recent list has
            // neither action.
            if (m_mode == MenuBarPanelMode::open && m_selectedRow >= 0 && shortcut == m_shortcuts.shortcut(action)) {
                if (m_callbacks.onAction) m_callbacks.onAction(m_rows[m_selectedRow].id, panelAction);
                return true;
            }
        }
    }
    const int count = static_cast<int>(m_rows.size());
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: moveFocus(key == Qt::Key_Backtab || modifiers.testFlag(Qt::ShiftModifier)); return true;
    case Qt::Key_Down:
    case Qt::Key_Up:
        if (count > 0)
            focusRow(std::clamp(std::max(m_selectedRow, 0) + (key == Qt::Key_Down ? 1 : -1), 0, count - 1),
                     m_keyboardColumn);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // Not used up here, as there are no columns to move between.
        if (m_mode != MenuBarPanelMode::open || count == 0) return false;
        focusRow(std::max(m_selectedRow, 0), std::clamp(m_keyboardColumn + (key == Qt::Key_Right ? 1 : -1), 0, 2));
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        QWidget *focus = QApplication::focusWidget();
        const QList<QWidget *> commands{m_newButton, m_openButton, m_recentButton, m_settingsButton, m_backButton};
        // Return clicks a focused command button, but on a row it opens the document even when the
        // Auto Paste or pin button has the focus. Space is the key that clicks those.
        if (commands.contains(focus))
            static_cast<QAbstractButton *>(focus)->click();
        else if (m_selectedRow >= 0 && m_callbacks.onAction)
            m_callbacks.onAction(m_rows[m_selectedRow].id, MenuBarPanelAction::open);
        return true;
    }
    case Qt::Key_Space: {
        if (modifiers != Qt::NoModifier) return false;
        auto *button = qobject_cast<QAbstractButton *>(QApplication::focusWidget());
        if (button && m_panel->isAncestorOf(button))
            button->click();
        else if (m_selectedRow >= 0 && m_callbacks.onAction)
            m_callbacks.onAction(m_rows[m_selectedRow].id, MenuBarPanelAction::open);
        return true;
    }
    default: return false;
    }
}

// Names the keys to be claimed from menu shortcuts, and must be kept in step with handleKey(): a
// key added there alone could be taken by a menu shortcut with the same keys.
bool MenuBarPanelController::isPanelShortcut(const QKeyEvent &event) const {
    const Qt::KeyboardModifiers modifiers = relevantModifiers(event.modifiers());
    if (modifiers == Qt::ControlModifier && (event.key() == Qt::Key_N || event.key() == Qt::Key_O)) return true;
    const auto shortcut = QuickActionShortcut::fromKeyEvent(event);
    if (!shortcut) return false;
    for (const QuickActionIdentifier action :
         {QuickActionIdentifier::options, QuickActionIdentifier::autoPaste, QuickActionIdentifier::pin})
        if (shortcut == m_shortcuts.shortcut(action)) return true;
    return false;
}

// Uses the item's rectangle as it was when the panel was shown.
bool MenuBarPanelController::pointerInStatusButton() const { return m_statusButtonRect.contains(QCursor::pos()); }

// Sees the events of the whole application before their widgets do. Only a key handled by the
// panel is withheld; mouse presses go on, so the click that closes the panel still works where it
// lands.
bool MenuBarPanelController::eventFilter(QObject *watched, QEvent *event) {
    if (m_dismissed || !watched->isWidgetType()) return false;
    auto *widget = static_cast<QWidget *>(watched);
    switch (event->type()) {
    case QEvent::KeyPress:
        if (widget->window() == m_panel.get()) return handleKey(*static_cast<QKeyEvent *>(event));
        return false;
    // Accepting the override makes Qt send the key on as an ordinary key press, which then arrives
    // in the case above.
    case QEvent::ShortcutOverride:
        // The panel's own keys must reach it rather than the note windows' menu shortcuts.
        if (widget->window() == m_panel.get() && isPanelShortcut(*static_cast<QKeyEvent *>(event))) event->accept();
        return false;
    case QEvent::MouseButtonPress:
        // Clicks on the tray icon are left to the tray's own click handling.
        if (widget->window() != m_panel.get() && !pointerInStatusButton()) {
            m_dismissedByLeaving = true;
            dismiss();
        }
        return false;
    default: return false;
    }
}

// The single way out, run at most once: Escape, a click elsewhere, a screen change, the owner and
// the destructor all end here.
void MenuBarPanelController::dismiss() {
    if (m_dismissed) return;
    // Set first, because hiding the panel and calling the handler can lead back into this class,
    // and its methods test this flag.
    m_dismissed = true;
    if (m_monitoring) qApp->removeEventFilter(this);
    m_monitoring = false;
    for (const auto &connection : m_connections) disconnect(connection);
    m_connections.clear();
    m_observers.clear();
    // Removed before hide(), so that the loss of activation it brings is not taken for the user
    // leaving.
    m_panel->setDeactivationHandler(nullptr);
    m_panel->hide();
    // The row views are left to be deleted with the panel, since this can be running inside a
    // click on one of their buttons.
    m_rows.clear();
    m_callbacks.onAction = nullptr;
    m_callbacks.onNewDocument = nullptr;
    m_callbacks.onOpenDocument = nullptr;
    m_callbacks.onSettings = nullptr;
    m_callbacks.rowsProvider = nullptr;
    // Moved to a local and called as the last step: the handler gives this controller up for
    // deletion, so no member should be used after it.
    auto onDismiss = std::move(m_callbacks.onDismiss);
    m_callbacks.onDismiss = nullptr;
    if (onDismiss) onDismiss();
}
