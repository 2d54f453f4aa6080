// The contents of the settings window: sidebar, footer and the scrolling pane column.
#include "settings/SettingsViewController.h"

#include "platform/graphics/SymbolImage.h"
#include "settings/QuickActionsSettingsPane.h"
#include "settings/SettingsApplicationPane.h"
#include "settings/SettingsPaneTitles.h"
#include "settings/SettingsSidebarFooter.h"
#include "settings/SettingsTextEditorPane.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Puts a sidebar with the pane list and footer beside a scroll area that shows one pane at a time.
// m_selectedPane records the choice: clicks in the list and calls from outside both end in
// selectPane(), which updates the list, swaps the pane and then tells the listener. A status
// change in the footer comes back as a signal that scrolls the sidebar to it. Showing the window
// refreshes the panes, and showing or resizing it recomputes the sidebar width.
constexpr int sidebarWidth = 176;
constexpr int sidebarRowHeight = 36;
constexpr int sidebarFooterInset = 14;
constexpr int paneInset = 22;

// The sidebar's tinted background with a divider line along its right edge.
class SidebarBackground final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        QColor tint = palette().color(QPalette::WindowText);
        tint.setAlphaF(0.04);
        painter.fillRect(rect(), tint);
        QColor divider = palette().color(QPalette::WindowText);
        divider.setAlphaF(0.15);
        // Covers the last pixel column. The sidebar's layout keeps a right margin of 1, so the
        // scroll area does not cover this line.
        painter.fillRect(QRect(width() - 1, 0, 1, height()), divider);
    }
};

QIcon paneIcon(SettingsPane pane, const QColor &color) {
    const QImage symbol = SymbolImage::image(SettingsPaneTitles::symbolName(pane), 16);
    // Without a symbol the row gets an empty icon and shows just its title.
    if (symbol.isNull()) return {};
    return QIcon(QPixmap::fromImage(SymbolImage::tinted(symbol, color)));
}

QScrollArea *makeScrollArea(const QString &identifier, QWidget *content) {
    auto *scroll = new QScrollArea;
    scroll->setObjectName(identifier);
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the width of the viewport, so text wraps to fit; with the horizontal bar
    // off, anything wider could not be scrolled to.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(content);
    // Must come after setWidget(), which switches the content's background fill on. Filled, it
    // would hide the sidebar's tint behind it.
    content->setAutoFillBackground(false);
    return scroll;
}

} // namespace

SettingsViewController::SettingsViewController(const Stores &stores, const Services &services, QWidget *parent)
    : QWidget(parent) {
    resize(preferredWidth, preferredHeight);
    m_applicationPane = new SettingsApplicationPane(stores.appearance, stores.application, stores.autoPaste);
    m_textEditorPane = new SettingsTextEditorPane(stores.font, stores.documentStatistics);
    m_quickActionsPane = new QuickActionsSettingsPane(stores.quickActions);
    m_panes = {{SettingsPane::application, m_applicationPane},
               {SettingsPane::textEditor, m_textEditorPane},
               {SettingsPane::quickActions, m_quickActionsPane}};

    auto *content = new QWidget;
    m_contentLayout = new QVBoxLayout(content);
    m_contentLayout->setContentsMargins(paneInset, paneInset, paneInset, paneInset);
    m_settingsScrollView = makeScrollArea(QStringLiteral("Quillet.SettingsScrollView"), content);
    for (const auto &[pane, view] : m_panes) {
        // All panes belong to the content widget from the start, even while they are outside the
        // layout, so they are destroyed with it. The explicit hide() keeps them from appearing
        // when their parent is shown.
        view->setParent(content);
        view->hide();
    }

    auto *root = new QHBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(makeSidebar(services));
    root->addWidget(m_settingsScrollView, 1);
    // Called directly because selectPane() returns early for the pane that is already selected,
    // and the initial choice should not reach the listener.
    showPane(m_selectedPane);
}

QWidget *SettingsViewController::makeSidebar(const Services &services) {
    m_paneSidebar = new QListWidget;
    m_paneSidebar->setObjectName(QStringLiteral("Quillet.SettingsSidebar"));
    m_paneSidebar->setAccessibleName(tr("Settings"));
    m_paneSidebar->setFrameShape(QFrame::NoFrame);
    m_paneSidebar->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_paneSidebar->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_paneSidebar->setSelectionMode(QAbstractItemView::SingleSelection);
    m_paneSidebar->setIconSize(QSize(16, 16));
    m_paneSidebar->setWordWrap(true);
    m_paneSidebar->setTextElideMode(Qt::ElideNone);
    // A quiet rounded selection, as sidebars have, rather than the strong highlight of lists.
    QColor selection = palette().color(QPalette::Highlight);
    selection.setAlphaF(0.22);
    // The colours are written as hex with alpha, since plain RGB would lose the transparency: an
    // opacity of 0.22 becomes the leading 38 in the selection colour.
    m_paneSidebar->setStyleSheet(
        QStringLiteral("QListWidget { background: transparent; outline: none; }"
                       "QListWidget::item { margin: 0 8px; padding-left: 6px; border-radius: 6px; color: %1; }"
                       "QListWidget::item:selected { background: %2; }")
            .arg(palette().color(QPalette::WindowText).name(QColor::HexArgb), selection.name(QColor::HexArgb)));
    const QColor symbolColor = palette().color(QPalette::WindowText);
    // Rows follow the order of allCases. The row number is later used as an index into that list,
    // and int(pane) as a row number, so the enum values must count up from 0 in the same order.
    for (SettingsPane pane : allCases<SettingsPane>()) {
        auto *item = new QListWidgetItem(paneIcon(pane, symbolColor), SettingsPaneTitles::title(pane));
        item->setToolTip(SettingsPaneTitles::title(pane));
        item->setSizeHint(QSize(0, sidebarRowHeight));
        m_paneSidebar->addItem(item);
    }
    // The list has no scroll bars, so it must be tall enough for every row: three rows take 3 * 36
    // = 108 plus the frame.
    m_paneSidebar->setFixedHeight(sidebarRowHeight * m_paneSidebar->count() + 2 * m_paneSidebar->frameWidth());
    connect(m_paneSidebar, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem *> selected = m_paneSidebar->selectedItems();
        // A pane is always selected: a click beside the rows keeps the current one.
        if (selected.isEmpty()) {
            // Keeps setCurrentRow() from calling this handler again while it restores the row.
            const QSignalBlocker blocker(m_paneSidebar);
            m_paneSidebar->setCurrentRow(int(m_selectedPane));
            return;
        }
        selectPane(allCases<SettingsPane>()[m_paneSidebar->row(selected.first())]);
    });

    m_sidebarFooter =
        new SettingsSidebarFooter(services.updatePolicy, services.appUpdateChecker, services.currentAppVersion,
                                  services.urlOpener, services.linkFailurePresenter);

    auto *column = new QWidget;
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 8, 0, 0);
    columnLayout->setSpacing(0);
    columnLayout->addWidget(m_paneSidebar);
    columnLayout->addStretch(1);
    // The stretch above can shrink to nothing in a low window; this gap of 20 between list and
    // footer stays.
    columnLayout->addSpacing(20);
    auto *footerBox = new QVBoxLayout;
    footerBox->setContentsMargins(sidebarFooterInset, 0, sidebarFooterInset, sidebarFooterInset);
    footerBox->addWidget(m_sidebarFooter);
    columnLayout->addLayout(footerBox);
    m_sidebarScrollView = makeScrollArea(QStringLiteral("Quillet.SettingsSidebarScrollView"), column);
    connect(m_sidebarFooter, &SettingsSidebarFooter::statusNeedsShowing, this, [this](QWidget *widget) {
        // The order matters: the width limits affect how tall the footer is, adjustSize() then
        // lets the column grow around newly shown widgets, and only after that are the positions
        // right for scrolling.
        layOutSidebar();
        m_sidebarScrollView->widget()->adjustSize();
        m_sidebarScrollView->ensureWidgetVisible(widget, 0, sidebarFooterInset);
    });

    m_sidebar = new SidebarBackground;
    auto *sidebarLayout = new QVBoxLayout(m_sidebar);
    sidebarLayout->setContentsMargins(0, 0, 1, 0);
    sidebarLayout->addWidget(m_sidebarScrollView);
    m_sidebar->setFixedWidth(sidebarWidth);
    {
        const QSignalBlocker blocker(m_paneSidebar);
        m_paneSidebar->setCurrentRow(int(m_selectedPane));
    }
    return m_sidebar;
}

void SettingsViewController::selectPane(SettingsPane pane) {
    if (pane == m_selectedPane) return;
    // Recorded before the list and the callback are touched, so whatever they trigger already sees
    // the new pane.
    m_selectedPane = pane;
    {
        const QSignalBlocker blocker(m_paneSidebar);
        m_paneSidebar->setCurrentRow(int(pane));
    }
    showPane(pane);
    // Runs last, when the new pane is in place, and is skipped if no listener is set.
    if (m_paneDidChange) m_paneDidChange(pane);
}

void SettingsViewController::showPane(SettingsPane pane) {
    // Takes the other panes out of the layout, so that only the chosen one determines the height
    // of the scrolled content.
    for (const auto &[other, view] : m_panes) {
        if (other == pane) continue;
        m_contentLayout->removeWidget(view);
        view->hide();
    }
    QWidget *view = m_panes.at(pane);
    m_contentLayout->addWidget(view);
    view->show();
    // The panes share one scroll area, so without this a new pane would open at the scroll
    // position of the previous one.
    m_settingsScrollView->verticalScrollBar()->setValue(0);
}

// Gives the sidebar 32 percent of the window, at most 176. A window 700 wide would give 224 and is
// capped to 176; one 480 wide gives 153, which leaves 125 for the footer's links and buttons.
void SettingsViewController::layOutSidebar() {
    // The sidebar may narrow with the window, never beyond a third of it.
    const int width = std::min(sidebarWidth, int(this->width() * 0.32));
    // Skips a zero width and an unchanged one, so a resize that does not affect the sidebar causes
    // no new layout pass.
    if (width > 0 && m_sidebar->width() != width) m_sidebar->setFixedWidth(width);
    // The 28 is the footer's inset of 14 on both sides. The footer ignores a result of zero or
    // less.
    m_sidebarFooter->setMaximumLayoutWidth(width - 28);
}

// Brings the controls up to date before the base class handles the event, so the window does not
// open with values from its last use.
void SettingsViewController::showEvent(QShowEvent *event) {
    m_applicationPane->refreshControls();
    m_textEditorPane->refreshControls();
    m_quickActionsPane->reload();
    m_quickActionsPane->updateMoveButtons();
    layOutSidebar();
    QWidget::showEvent(event);
}

void SettingsViewController::resizeEvent(QResizeEvent *event) {
    // width() already returns the new size when this event arrives, so the sidebar is fitted to
    // the resized window.
    layOutSidebar();
    QWidget::resizeEvent(event);
}
