// NoteTabActionsView: its buttons run the controller's commands; hover comes from the tab bar it sits in.
#include "app/NoteTabActionsView.h"

#include "app/NoteWindowController.h"
#include "preferences/QuickActionImages.h"
#include "preferences/QuickActionPresentation.h"
#include "titlebar/TitlebarActionButton.h"

#include <QContextMenuEvent>
#include <QHoverEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTabBar>

namespace {
constexpr qreal imagePointSize = 12;

// The button belongs to parent. Its title serves as both tooltip and accessible name; for Auto
// Paste the accessible name is replaced later, while the tooltip keeps the title.
TitlebarActionButton *makeButton(QuickActionIdentifier action, QWidget *parent) {
    auto *button = new TitlebarActionButton(parent);
    button->setIdentifier(action);
    button->setTemplateImage(QuickActionImages::image(action, false, imagePointSize));
    const QString title = QuickActionPresentation::title(action);
    button->setAccessibleName(title);
    button->setToolTip(title);
    button->setFixedSize(NoteTabActionsView::buttonSide, NoteTabActionsView::buttonSide);
    return button;
}
} // namespace

NoteTabActionsView::NoteTabActionsView(NoteWindowController &controller)
    : m_controller(&controller), m_copy(makeButton(QuickActionIdentifier::copy, this)),
      m_capture(makeButton(QuickActionIdentifier::autoPaste, this)) {
    // The view may outlive its controller, so clicks go through a guarded pointer and do nothing
    // once it is gone.
    QPointer<NoteWindowController> weak(&controller);
    connect(m_copy, &QAbstractButton::clicked, this, [weak] {
        if (weak) weak->copyEntireNote();
    });
    connect(m_capture, &QAbstractButton::clicked, this, [weak] {
        if (weak) weak->toggleAutoPaste();
    });
    m_capture->setAccessibleName(tr("Start Auto Paste for this note"));
    // No kind is allowed yet, so the view starts 1 by 20 with both buttons hidden until configure
    // is called.
    layoutButtons();
    updateVisibility();
}

// Runs while the buttons still exist: detaching clears the hover state, which may update their
// visibility, and child widgets are deleted only later, in the base destructor.
NoteTabActionsView::~NoteTabActionsView() { detachFromHost(); }

QSize NoteTabActionsView::sizeHint() const {
    // Counts the allowed kinds, not the visible buttons, so hovering never changes the tab's
    // width: both give 40 by 20, one gives 20 by 20, none gives 1 by 20.
    const int kinds = int(m_canCopy) + int(m_canCapture);
    // Never 0 wide, so that the tab keeps a place for its buttons.
    return {kinds > 0 ? kinds * buttonSide : 1, buttonSide};
}

void NoteTabActionsView::layoutButtons() {
    m_copy->move(0, 0);
    // Auto Paste sits at x 20 when copying is allowed, even while the copy button is hidden, so it
    // doesn't jump when the pointer enters the tab.
    m_capture->move(m_canCopy ? buttonSide : 0, 0);
    // The tab bar sizes its tabs from the view's size, so the size is the layout.
    setFixedSize(sizeHint());
    updateGeometry();
}

void NoteTabActionsView::configure(bool selected, bool canCopy, bool canCapture, bool capturing) {
    // Must be compared before the members are overwritten below. Selection and capturing don't
    // affect the size, so a change in those only updates visibility.
    const bool relayout = canCopy != m_canCopy || canCapture != m_canCapture;
    m_selected = selected;
    m_canCopy = canCopy;
    m_canCapture = canCapture;
    m_capturing = capturing;
    m_capture->setTemplateImage(QuickActionImages::image(QuickActionIdentifier::autoPaste, capturing, imagePointSize));
    m_capture->setAccessibleName(capturing ? tr("Stop Auto Paste for this note")
                                           : tr("Start Auto Paste for this note"));
    if (relayout) layoutButtons();
    updateVisibility();
}

void NoteTabActionsView::updateVisibility() {
    m_copy->setVisible(m_canCopy && (m_selected || m_hover));
    // With both kinds allowed on an unselected tab that is not hovered, capturing leaves just this
    // button showing. If the kind is not allowed, it stays hidden even while capturing.
    m_capture->setVisible(m_canCapture && (m_selected || m_hover || m_capturing));
}

void NoteTabActionsView::setHover(bool hover) {
    // Pointer moves arrive in quick succession, so an unchanged state returns early.
    if (hover == m_hover) return;
    m_hover = hover;
    updateVisibility();
}

QRect NoteTabActionsView::hoverArea() const {
    QWidget *host = m_hoverHost.data();
    if (!host) return {};
    if (auto *bar = qobject_cast<QTabBar *>(host)) {
        // The tab is looked up each time because its index changes when tabs are moved, added or
        // closed. If no tab holds this view, the empty rectangle contains no point and the view
        // counts as not hovered.
        for (int i = 0; i < bar->count(); ++i)
            if (bar->tabButton(i, QTabBar::RightSide) == this || bar->tabButton(i, QTabBar::LeftSide) == this)
                return bar->tabRect(i);
        return {};
    }
    return host->rect();
}

void NoteTabActionsView::attachToHost() {
    QWidget *host = parentWidget();
    if (!host || host == m_hoverHost) return;
    m_hoverHost = host;
    // Hover events need the attribute; a tab bar under most styles has it already.
    host->setAttribute(Qt::WA_Hover);
    host->installEventFilter(this);
}

// The old host will send no more leave events to this view, so the hover state has to be reset
// here or the buttons could stay visible.
void NoteTabActionsView::detachFromHost() {
    if (m_hoverHost) m_hoverHost->removeEventFilter(this);
    m_hoverHost = nullptr;
    setHover(false);
}

bool NoteTabActionsView::event(QEvent *event) {
    // This event arrives before the parent changes and ParentChange after it, so the filter leaves
    // the old host first and parentWidget() then gives the new one.
    if (event->type() == QEvent::ParentAboutToChange)
        detachFromHost();
    else if (event->type() == QEvent::ParentChange)
        attachToHost();
    return QWidget::event(event);
}

bool NoteTabActionsView::eventFilter(QObject *watched, QEvent *event) {
    if (watched != m_hoverHost) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        // The position is relative to the host that received the event, the same coordinates
        // hoverArea uses. Being over another tab of the same bar therefore clears the hover.
        setHover(hoverArea().contains(static_cast<QHoverEvent *>(event)->position().toPoint()));
        break;
    case QEvent::MouseMove:
        setHover(hoverArea().contains(static_cast<QMouseEvent *>(event)->position().toPoint()));
        break;
    case QEvent::HoverLeave:
    case QEvent::Leave: setHover(false); break;
    default: break;
    }
    // The events are only observed; passing them to the base leaves the host to handle them as
    // usual.
    return QWidget::eventFilter(watched, event);
}

void NoteTabActionsView::contextMenuEvent(QContextMenuEvent *event) {
    // Without a controller the base class ignores the event, so it goes on to the parent widget.
    // Otherwise it is accepted, which keeps the tab bar from handling the same click.
    if (!m_controller) return QWidget::contextMenuEvent(event);
    m_controller->tabContextMenu()->popup(event->globalPos());
    event->accept();
}
