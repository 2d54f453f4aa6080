// NoteTitlebarActionsViewController: buttons are rebuilt only when the actions change; a resize
// that keeps the split touches nothing.
#include "titlebar/NoteTitlebarActionsViewController.h"

#include "preferences/QuickActionImages.h"
#include "preferences/QuickActionPresentation.h"
#include "platform/graphics/SymbolImage.h"
#include "titlebar/TitlebarAccessoryRootView.h"
#include "titlebar/TitlebarActionButton.h"

#include <QMenu>
#include <QPalette>

namespace {

// The ellipsis, the action buttons and their on and off images share this size, so showSelection()
// can swap an image without the button's picture changing size.
constexpr qreal imagePointSize = 12;

// Lightness runs from 0 to 255 and the cut is at its middle: a window colour of 127 gives dark
// menu images, 128 gives light ones.
MenuAppearance menuAppearanceOf(const QWidget *widget) {
    return widget->palette().color(QPalette::Window).lightness() < 128 ? MenuAppearance::dark : MenuAppearance::light;
}

} // namespace

NoteTitlebarActionsViewController::NoteTitlebarActionsViewController(QObject *parent) : QObject(parent) {}

NoteTitlebarActionsViewController::~NoteTitlebarActionsViewController() {
    // Goes first, while the button the tooltip was shown for can still exist: deleting the view
    // also deletes its child buttons.
    m_tooltipPresenter.dismissTooltip();
    delete m_view.data(); // unless the title bar that holds it went first
}

void NoteTitlebarActionsViewController::setOrderedActions(const QList<QuickActionIdentifier> &actions) {
    m_orderedActions = actions;
    // Until updateLayout() measures the window, every action counts as visible and none as
    // overflow. Nothing on screen changes here; rebuildButtons() makes the buttons for the new
    // list.
    m_split = {actions, {}};
}

// Creates the view on first use, and again if the title bar destroyed the earlier one, since
// m_view is then null. A new view holds only the hidden ellipsis button and asks for no width;
// action buttons come with rebuildButtons().
TitlebarAccessoryRootView *NoteTitlebarActionsViewController::view() {
    if (m_view) return m_view;
    m_view = new TitlebarAccessoryRootView;
    m_view->setFixedHeight(TitlebarActionSplit::height);
    m_overflowButton = new TitlebarActionButton(m_view);
    m_overflowButton->setTemplateImage(SymbolImage::image(QStringLiteral("ellipsis"), imagePointSize));
    m_overflowButton->setHoverTitle(tr("More Actions"));
    m_overflowButton->setFixedSize(TitlebarActionSplit::buttonSide, TitlebarActionSplit::buttonSide);
    m_overflowButton->setHoverStateChanged(
        [this](TitlebarActionButton *b, bool hovering) { hoverChanged(b, hovering); });
    connect(m_overflowButton, &QAbstractButton::clicked, this, &NoteTitlebarActionsViewController::showOverflowMenu);
    m_overflowButton->hide();
    m_desiredAccessoryWidth = 0;
    m_view->setRequiredWidth(0);
    return m_view;
}

TitlebarActionButton *NoteTitlebarActionsViewController::makeButton(QuickActionIdentifier action) {
    auto *button = new TitlebarActionButton(view());
    button->setFixedSize(TitlebarActionSplit::buttonSide, TitlebarActionSplit::buttonSide);
    button->setIdentifier(action);
    button->setObjectName(rawValue(action));
    button->setTemplateImage(QuickActionImages::image(action, false, imagePointSize));
    button->setHoverTitle(QuickActionPresentation::helpTitle(action));
    button->setAccessibleName(QuickActionPresentation::title(action));
    const auto shortcut = m_shortcuts.constFind(action);
    button->setHoverShortcut(shortcut != m_shortcuts.constEnd() ? std::optional(*shortcut) : std::nullopt);
    button->setHoverStateChanged([this](TitlebarActionButton *b, bool hovering) { hoverChanged(b, hovering); });
    // Captures the action, not its command, so the lookup happens at the click and commands set
    // later work without rebuilding the buttons.
    connect(button, &QAbstractButton::clicked, this, [this, action] { runCommand(action); });
    if (action == QuickActionIdentifier::newTab)
        connect(button, &TitlebarActionButton::newDocumentRequested, this, [this] {
            if (m_actionTarget && m_newStandaloneDocument) m_newStandaloneDocument();
        });
    // Stays hidden until applyPresentation() hands it to the view as one of the displayed
    // controls.
    button->hide();
    return button;
}

void NoteTitlebarActionsViewController::runCommand(QuickActionIdentifier action) {
    m_tooltipPresenter.dismissTooltip();
    // A copy, so the function stays alive while it runs even if it replaces m_commands. An action
    // without an entry yields an empty function, which the next check skips.
    const Command command = m_commands.value(action);
    if (m_actionTarget && command) command();
}

void NoteTitlebarActionsViewController::clearHover(TitlebarActionButton *button) {
    if (button->isHovered() || button->isPressed()) button->resetHoverState();
}

void NoteTitlebarActionsViewController::rebuildButtons() {
    m_tooltipPresenter.dismissTooltip();
    for (TitlebarActionButton *button : std::as_const(m_buttons)) {
        if (!button) continue;
        clearHover(button);
        // Deferred because a rebuild may be started from this button's own click, when deleting it
        // at once would destroy the sender in mid-signal. Hiding it takes it off the screen
        // meanwhile.
        button->deleteLater();
        button->hide();
    }
    m_buttons.clear();
    for (QuickActionIdentifier action : std::as_const(m_orderedActions)) m_buttons.insert(action, makeButton(action));
    // Iterates over a copy because setActionSelected() inserts into m_selectedActions during the
    // loop.
    for (QuickActionIdentifier action : QSet(m_selectedActions)) setActionSelected(action, true);
    // Runs after the selected actions, so m_pinned has the last say on how the pin button looks.
    applyPinnedState(m_pinned);
    // Forced because the split may equal the applied one, while the new buttons are still hidden
    // and unknown to the view.
    applyPresentation(true);
}

void NoteTitlebarActionsViewController::showSelection(QuickActionIdentifier action, bool on) {
    TitlebarActionButton *button = m_buttons.value(action);
    if (!button) return;
    button->setTemplateImage(QuickActionImages::image(action, on, imagePointSize));
    button->setActionSelected(on);
    button->setAccessibleDescription(on ? tr("On") : tr("Off"));
}

void NoteTitlebarActionsViewController::setActionSelected(QuickActionIdentifier action, bool on) {
    // Makes sure the view exists, as rebuildOverflowMenu() does nothing without it. The state is
    // remembered even for an action that has no button now, and rebuildButtons() applies it again.
    view();
    if (on)
        m_selectedActions.insert(action);
    else
        m_selectedActions.remove(action);
    showSelection(action, on);
    rebuildOverflowMenu();
}

void NoteTitlebarActionsViewController::applyPinnedState(bool on) {
    m_pinned = on;
    showSelection(QuickActionIdentifier::pin, on);
    rebuildOverflowMenu();
}

void NoteTitlebarActionsViewController::updateLayout(int windowWidth, int zoomButtonRightEdge) {
    view();
    m_split = TitlebarActionSplit::forWidth(m_orderedActions, windowWidth, zoomButtonRightEdge);
    applyPresentation(false);
}

void NoteTitlebarActionsViewController::applyPresentation(bool force) {
    if (!m_view) return;
    // m_appliedSplit is empty before the first pass, which equals no split, so that pass goes
    // through even unforced.
    if (!force && m_appliedSplit == m_split) return;
    m_appliedSplit = m_split;
    m_tooltipPresenter.dismissTooltip();
    for (TitlebarActionButton *button : std::as_const(m_buttons)) {
        if (!button) continue;
        clearHover(button);
        button->hide();
    }
    m_overflowButton->resetHoverState();
    m_overflowButton->hide();

    QList<QWidget *> controls;
    for (QuickActionIdentifier action : std::as_const(m_split.visible))
        if (TitlebarActionButton *button = m_buttons.value(action)) controls.append(button);
    if (!m_split.overflow.isEmpty()) controls.append(m_overflowButton);
    m_view->setDisplayedControls(controls);
    // The width follows the controls really present, ellipsis included: three visible buttons plus
    // an overflow ask for the width of four.
    m_desiredAccessoryWidth = TitlebarActionSplit::accessoryWidth(int(controls.size()));
    m_view->setRequiredWidth(m_desiredAccessoryWidth);
    rebuildOverflowMenu();
}

void NoteTitlebarActionsViewController::rebuildOverflowMenu() {
    if (!m_view) return;
    auto menu = std::make_unique<QMenu>(tr("More Actions"));
    const MenuAppearance appearance = menuAppearanceOf(m_view);
    for (QuickActionIdentifier action : std::as_const(m_split.overflow)) {
        // Pin takes its check mark from m_pinned, not from m_selectedActions, so only
        // applyPinnedState() changes it in the menu.
        const bool checked = (action == QuickActionIdentifier::autoPaste && m_selectedActions.contains(action)) ||
                             (action == QuickActionIdentifier::pin && m_pinned);
        QAction *item = QuickActionImages::menuTitle(action, false, appearance, menu.get());
        item->setText(QuickActionPresentation::shortTitle(action));
        if (action == QuickActionIdentifier::autoPaste || action == QuickActionIdentifier::pin) {
            item->setCheckable(true);
            item->setChecked(checked);
        }
        if (action == QuickActionIdentifier::removeEmptyLines || action == QuickActionIdentifier::removeDuplicateLines)
            item->setToolTip(QuickActionPresentation::helpTitle(action));
        // Read once, when the menu is built: a target set or lost later shows here only after
        // another rebuild.
        if (action == QuickActionIdentifier::options) item->setEnabled(!m_actionTarget.isNull());
        connect(item, &QAction::triggered, this, [this, action] { runCommand(action); });
        menu->addAction(item);
        // The extra entry is left out when New Document is itself among the ordered actions,
        // visible or not, so it is not offered twice.
        if (action == QuickActionIdentifier::newTab && !m_orderedActions.contains(QuickActionIdentifier::newDocument)) {
            QAction *standalone =
                QuickActionImages::menuTitle(QuickActionIdentifier::newDocument, false, appearance, menu.get());
            standalone->setText(tr("New Document"));
            standalone->setEnabled(!m_actionTarget.isNull());
            connect(standalone, &QAction::triggered, this, [this] {
                if (m_actionTarget && m_newStandaloneDocument) m_newStandaloneDocument();
            });
            menu->addAction(standalone);
        }
    }
    menu->setToolTipsVisible(true);
    // Destroys the previous menu, so a pointer obtained from overflowMenu() must not be kept
    // across a rebuild.
    m_overflowMenu = std::move(menu);
}

void NoteTitlebarActionsViewController::showOverflowMenu() {
    m_tooltipPresenter.dismissTooltip();
    if (!m_overflowMenu || !m_overflowButton) return;
    // Opens with its origin at the button's bottom right corner, and returns without waiting for a
    // choice.
    m_overflowMenu->popup(m_overflowButton->mapToGlobal(QPoint(m_overflowButton->width(), m_overflowButton->height())));
}

// A hover with a title shows the tooltip. Otherwise the button's own state decides: if it still
// counts as hovered the tooltip is dismissed, and if the pointer has left, the presenter is told
// that the hover ended.
void NoteTitlebarActionsViewController::hoverChanged(TitlebarActionButton *button, bool hovering) {
    if (hovering && !button->hoverTitle().isEmpty())
        m_tooltipPresenter.showTooltip(button->hoverTitle(), button->hoverShortcut(), button);
    else if (button->isHovered())
        m_tooltipPresenter.dismissTooltip();
    else
        m_tooltipPresenter.endHover();
}
