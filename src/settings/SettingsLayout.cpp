// The building blocks the settings panes are made of.
#include "settings/SettingsLayout.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// A faint rounded fill in the text colour, so it reads in light and dark alike.
class SectionBox final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The colour is read from the palette on each repaint, so the box follows a palette change by
    // itself. The fill has 4.5 percent opacity, and the pen is off so that no outline shows around
    // it.
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = palette().color(QPalette::WindowText);
        fill.setAlphaF(0.045);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), 10, 10);
    }
};

// Builds a line one pixel high for section() to put between rows. It comes back without a parent
// and gets one when it is added to the layout.
QFrame *separatorLine() {
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedHeight(1);
    // A plain frame draws its line in the WindowText colour, so the lower opacity goes into this
    // widget's own copy of the palette and leaves other widgets untouched.
    QPalette colors = line->palette();
    QColor color = colors.color(QPalette::WindowText);
    color.setAlphaF(0.12);
    colors.setColor(QPalette::WindowText, color);
    line->setPalette(colors);
    return line;
}

} // namespace

namespace SettingsLayout {

QLabel *noteLabel(const QString &text) {
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    QFont font = label->font();
    // Scales whatever size the label starts with: 13 points become 11.05.
    font.setPointSizeF(font.pointSizeF() * 0.85);
    label->setFont(font);
    label->setForegroundRole(QPalette::PlaceholderText);
    // With Minimum as the vertical policy the size hint is also the least height, so a layout does
    // not squeeze the wrapped lines.
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    return label;
}

// The new container takes over the control as its child, so a control can sit in one row only.
QWidget *row(const QString &title, QWidget *control) {
    auto *container = new QWidget;
    auto *layout = new QHBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *label = new QLabel(title);
    label->setWordWrap(true);
    label->setBuddy(control);
    // The label has stretch 1 and the control 0, so spare width goes to the title and the control
    // stays at the right edge.
    layout->addWidget(label, 1, Qt::AlignVCenter);
    layout->addSpacing(14);
    layout->addWidget(control, 0, Qt::AlignVCenter);
    if (control->accessibleName().isEmpty()) control->setAccessibleName(title);
    return container;
}

QWidget *section(const QList<QWidget *> &rows, const QString &title, int inset) {
    auto *box = new SectionBox;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(inset, inset, inset, inset);
    layout->setSpacing(10);
    if (!title.isEmpty()) {
        auto *heading = new QLabel(title);
        QFont font = heading->font();
        font.setBold(true);
        heading->setFont(font);
        layout->addWidget(heading);
    }
    // Lines go between rows only: three rows get two lines, one row gets none. A heading has no
    // line below it.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i > 0) layout->addWidget(separatorLine());
        layout->addWidget(rows[i]);
    }
    return box;
}

QWidget *pane(const QList<QWidget *> &children) {
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(18);
    for (QWidget *child : children) layout->addWidget(child);
    // Takes up the spare height, so that the sections stay at the top at their own heights.
    layout->addStretch(1);
    return column;
}

QComboBox *popup(const QList<QPair<QString, QString>> &titlesAndRawValues) {
    auto *box = new QComboBox;
    for (const auto &[title, raw] : titlesAndRawValues) box->addItem(title, raw);
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    box->setMinimumWidth(110);
    return box;
}

void selectRawValue(QComboBox *popup, const QString &rawValue) {
    const int index = popup->findData(rawValue);
    // A value that no item carries leaves the selection as it was.
    if (index < 0 || index == popup->currentIndex()) return;
    // Without the blocker, showing a stored value would fire the pop-up's change handler and write
    // it to the store again.
    const QSignalBlocker blocker(popup);
    popup->setCurrentIndex(index);
}

} // namespace SettingsLayout
