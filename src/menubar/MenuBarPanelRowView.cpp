// MenuBarPanelRowView: the switches are centred under the panel's column headings.
#include "menubar/MenuBarPanelRowView.h"

#include "menubar/PanelTextButton.h"
#include "preferences/QuickActionImages.h"
#include "preferences/QuickActionPreferences.h"
#include "preferences/ShortcutDisplay.h"
#include "titlebar/TitlebarActionButton.h"

#include <QDir>

namespace {

// The parent owns the switch. It starts with the "off" image, which configureSwitch replaces once
// the row's state is known.
TitlebarActionButton *makeSwitch(QuickActionIdentifier action, QWidget *parent) {
    auto *button = new TitlebarActionButton(parent);
    button->setIdentifier(action);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setTemplateImage(QuickActionImages::image(action, false, 12));
    return button;
}

void configureSwitch(TitlebarActionButton *button, QuickActionIdentifier action, bool on, const QString &label,
                     const QuickActionPreferences &shortcuts) {
    button->setTemplateImage(QuickActionImages::image(action, on, 12));
    button->setActionSelected(on);
    button->resolvePalette();
    button->setHoverTitle(label);
    QString tip = label;
    // An action without a shortcut keeps the bare label as its tooltip; otherwise the shortcut
    // follows in brackets.
    if (const auto shortcut = shortcuts.shortcut(action))
        tip += QStringLiteral(" (") + ShortcutDisplay::displayString(*shortcut) + QLatin1Char(')');
    button->setToolTip(tip);
    // The label names what a click will do ("Unpin ..." while pinned), so the present state is
    // given separately for assistive tools.
    button->setAccessibleDescription(on ? MenuBarPanelRowView::tr("On") : MenuBarPanelRowView::tr("Off"));
    button->update();
}

} // namespace

MenuBarPanelRowView::MenuBarPanelRowView(QWidget *parent)
    : QWidget(parent), m_titleButton(new PanelTextButton(this)),
      m_autoPasteButton(makeSwitch(QuickActionIdentifier::autoPaste, this)),
      m_pinButton(makeSwitch(QuickActionIdentifier::pin, this)) {
    connect(m_titleButton, &QAbstractButton::clicked, this, [this] { openDocument(); });
    connect(m_autoPasteButton, &QAbstractButton::clicked, this, [this] { toggleAutoPaste(); });
    connect(m_pinButton, &QAbstractButton::clicked, this, [this] { togglePin(); });
}

void MenuBarPanelRowView::configure(const MenuBarPanelRow &row, MenuBarPanelMode mode,
                                    const QuickActionPreferences &shortcuts) {
    // Keeps a copy, because report() later needs the row's id when a button is clicked.
    m_row = row;
    m_titleButton->setText(row.title);
    m_titleButton->setToolTip(row.url.isEmpty()
                                  ? row.title
                                  : row.title + QLatin1Char('\n') + QDir::toNativeSeparators(row.url.toLocalFile()));
    m_titleButton->setAccessibleName(row.isCurrent ? row.title + tr(", current document") : row.title);
    const bool showsSwitches = mode == MenuBarPanelMode::open;
    // Visibility has to be set before layoutButtons() below, which reads it to decide whether the
    // title gives up room for the switches.
    m_autoPasteButton->setVisible(showsSwitches);
    m_pinButton->setVisible(showsSwitches);
    configureSwitch(m_autoPasteButton, QuickActionIdentifier::autoPaste, row.isAutoPasteActive,
                    row.isAutoPasteActive ? tr("Disable Auto Paste for ") + row.title
                                          : tr("Enable Auto Paste for ") + row.title,
                    shortcuts);
    configureSwitch(m_pinButton, QuickActionIdentifier::pin, row.isPinned,
                    row.isPinned ? tr("Unpin ") + row.title : tr("Pin ") + row.title, shortcuts);
    layoutButtons();
}

void MenuBarPanelRowView::setColumnWidths(int autoPasteWidth, int pinWidth) {
    m_autoPasteColumnWidth = autoPasteWidth;
    m_pinColumnWidth = pinWidth;
    layoutButtons();
}

// Column 0 and any unknown column fall back to the title. Columns 1 and 2 return their switch even
// while it is hidden in recent mode.
QWidget *MenuBarPanelRowView::columnButton(int column) const {
    switch (column) {
    case 1: return m_autoPasteButton;
    case 2: return m_pinButton;
    default: return m_titleButton;
    }
}

void MenuBarPanelRowView::report(MenuBarPanelAction action) {
    // Without a configured row or a callback, the action is dropped silently.
    if (m_row && m_onAction) m_onAction(m_row->id, action);
}

void MenuBarPanelRowView::resizeEvent(QResizeEvent *) { layoutButtons(); }

void MenuBarPanelRowView::layoutButtons() {
    const int w = width();
    // isHidden() reflects the explicit setVisible() call, whereas isVisible() is also false while
    // a parent is not shown, which would lay out a row wrongly before the panel appears.
    const bool showsSwitches = !m_autoPasteButton->isHidden();
    const int contentWidth = showsSwitches ? w - m_autoPasteColumnWidth - m_pinColumnWidth : w;
    // The title has 6 points of margin on both sides; the clamp stops a row narrower than its
    // columns from giving a negative width.
    m_titleButton->setGeometry(6, 6, std::max(contentWidth - 12, 0), 28);
    // Half the 28-point button is subtracted to centre it in its column. With w = 340 and columns
    // of 80 and 60, the title is 188 wide, this switch starts at 226 (centre 240, in 200 to 280)
    // and the pin at 296 (centre 310, in 280 to 340).
    m_autoPasteButton->setGeometry(w - m_pinColumnWidth - m_autoPasteColumnWidth / 2 - 14, 6, 28, 28);
    m_pinButton->setGeometry(w - m_pinColumnWidth / 2 - 14, 6, 28, 28);
}
