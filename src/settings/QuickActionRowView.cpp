// One row of the Quick Actions list: icon, title, shortcut field, on/off switch and drag handle.
#include "settings/QuickActionRowView.h"

#include "preferences/QuickActionImages.h"
#include "preferences/QuickActionPresentation.h"
#include "preferences/RawValueEnum.h"
#include "platform/graphics/SymbolImage.h"
#include "settings/QuickActionShortcutRecorder.h"
#include "settings/SettingsSwitch.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace {

// Takes the colour by value, so the caller's colour keeps its own opacity. The alpha runs from 0,
// clear, to 1, opaque, and replaces whatever alpha the colour had.
QColor withAlpha(QColor color, qreal alpha) {
    color.setAlphaF(alpha);
    return color;
}

// A null image gives a null pixmap, which leaves the label blank at its fixed size, so the row
// keeps its alignment without a symbol.
QPixmap tintedPixmap(const QImage &image, const QColor &color) {
    if (image.isNull()) return {};
    return QPixmap::fromImage(SymbolImage::tinted(image, color));
}

// A faint line in the text colour, so it reads on the section's fill in light and dark alike.
class SeparatorLine final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The palette is read at each paint, so the line holds no colour that would have to be
    // refreshed when the theme changes.
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.fillRect(rect(), withAlpha(palette().color(QPalette::WindowText), 0.12));
    }
};

} // namespace

QuickActionRowView::QuickActionRowView(QuickActionIdentifier action, QWidget *parent)
    : QWidget(parent), m_action(action), m_iconView(new QLabel(this)), m_titleLabel(new QLabel(this)),
      m_shortcutRecorder(new QuickActionShortcutRecorder(this)), m_visibilitySwitch(nullptr),
      m_dragHandle(new QLabel(this)), m_separator(new SeparatorLine(this)) {
    const QString title = QuickActionPresentation::shortTitle(action);
    // Built here and not in the initializer list because its label needs the title.
    m_visibilitySwitch = new SettingsSwitch(tr("Show %1 in document windows").arg(title), this);
    // The switch and the recorder get the same object name, so a lookup by name has to give the
    // widget type as well.
    m_visibilitySwitch->setObjectName(rawValue(action));
    m_shortcutRecorder->setObjectName(rawValue(action));
    m_shortcutRecorder->setAccessibleName(tr("Shortcut for %1").arg(title));
    m_shortcutRecorder->setFixedHeight(22);
    // Room for the usual shortcuts in their native form, which is wider than the symbols.
    const int usualWidth = m_shortcutRecorder->fontMetrics().horizontalAdvance(QStringLiteral("Ctrl+Alt+Shift+M")) + 16;
    // The hint covers the recording prompt and the other width a long shortcut. The 16 extra
    // pixels more than cover the 4 that the recorder leaves free on each side when it paints.
    m_shortcutRecorder->setFixedWidth(std::max(m_shortcutRecorder->sizeHint().width(), usualWidth));

    m_iconView->setFixedSize(18, 18);
    m_iconView->setAlignment(Qt::AlignCenter);
    m_titleLabel->setText(title);
    m_titleLabel->setWordWrap(true);
    // The row's height is fixed, so a wrapped title must not ask for more than that.
    m_titleLabel->setMaximumHeight(rowHeight);
    m_dragHandle->setFixedSize(18, 18);
    m_dragHandle->setAlignment(Qt::AlignCenter);
    m_dragHandle->setAccessibleDescription(tr("Drag to reorder"));
    m_dragHandle->setToolTip(tr("Drag to reorder"));
    m_dragHandle->setCursor(Qt::OpenHandCursor);

    // Created without a parent because the column below adopts it. The title alone has a stretch
    // factor, so it takes the spare width and the controls line up at the trailing edge from row
    // to row.
    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(12, 0, 12, 0);
    layout->setSpacing(0);
    layout->addWidget(m_iconView);
    layout->addSpacing(8);
    layout->addWidget(m_titleLabel, 1);
    layout->addSpacing(8);
    layout->addWidget(m_shortcutRecorder);
    layout->addSpacing(12);
    layout->addWidget(m_visibilitySwitch);
    layout->addSpacing(12);
    layout->addWidget(m_dragHandle);

    m_separator->setFixedHeight(1);
    m_separator->setObjectName(QStringLiteral("Quillet.QuickActionSeparator"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(layout, 1);
    column->addWidget(m_separator);
    setFixedHeight(rowHeight);
    // Palette changes are the only other trigger, so the first images have to be made here.
    updateImages();
}

void QuickActionRowView::setSeparatorHidden(bool hidden) { m_separator->setHidden(hidden); }

void QuickActionRowView::changeEvent(QEvent *event) {
    // The tint is baked into the pixmaps and cannot follow the palette by itself.
    if (event->type() == QEvent::PaletteChange) updateImages();
    QWidget::changeEvent(event);
}

void QuickActionRowView::updateImages() {
    const QColor text = palette().color(QPalette::WindowText);
    // Both symbols derive from the text colour: the icon at 60 percent and the handle at 30, so
    // the handle stays the fainter one.
    m_iconView->setPixmap(tintedPixmap(QuickActionImages::image(m_action, false, 14), withAlpha(text, 0.6)));
    m_dragHandle->setPixmap(tintedPixmap(
        SymbolImage::image(QStringLiteral("line.3.horizontal"), 12, SymbolWeight::medium, tr("Drag to reorder")),
        withAlpha(text, 0.3)));
}
