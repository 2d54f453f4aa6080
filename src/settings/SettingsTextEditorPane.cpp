// The Text Editor pane: every control bound to its store, both ways.
#include "settings/SettingsTextEditorPane.h"

#include "preferences/DocumentStatisticsPreferences.h"
#include "preferences/EditorFontPreferences.h"
#include "preferences/EditorFontResolver.h"
#include "settings/SettingsLayout.h"
#include "settings/SettingsSwitch.h"

#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Binds the font pop-up, the size field and a switch per view option to two preference stores. An
// edit is written to its store; refreshControls() then reads the stores back into the controls
// with their signals blocked, so showing a value never counts as an edit. Change notifications
// from the stores lead to the same refresh, which brings in changes made elsewhere. The
// constructor fills the controls before it connects them, and refreshes last.
QString fontTitle(EditorFontFamily family) {
    switch (family) {
    case EditorFontFamily::system: return SettingsTextEditorPane::tr("San Francisco");
    case EditorFontFamily::menlo: return SettingsTextEditorPane::tr("Menlo");
    case EditorFontFamily::helveticaNeue: return SettingsTextEditorPane::tr("Helvetica Neue");
    case EditorFontFamily::avenirNext: return SettingsTextEditorPane::tr("Avenir Next");
    case EditorFontFamily::arial: return SettingsTextEditorPane::tr("Arial");
    case EditorFontFamily::timesNewRoman: return SettingsTextEditorPane::tr("Times New Roman");
    case EditorFontFamily::georgia: return SettingsTextEditorPane::tr("Georgia");
    case EditorFontFamily::comicSans: return SettingsTextEditorPane::tr("Comic Sans");
    }
    return {};
}

} // namespace

SettingsTextEditorPane::SettingsTextEditorPane(EditorFontPreferences &font, DocumentStatisticsPreferences &statistics,
                                               QWidget *parent)
    : QWidget(parent), m_font(font), m_statistics(statistics), m_fontPopup(new QComboBox),
      m_fontSizeField(new QSpinBox) {
    // Each family shows in the font it resolves to here, at the ordinary text size.
    const double textSize = QApplication::font().pointSizeF();
    for (EditorFontFamily family : allCases<EditorFontFamily>()) {
        // The raw value travels as item data, so reading and selecting a family does not depend on
        // the order of the items.
        m_fontPopup->addItem(fontTitle(family), rawValue(family));
        m_fontPopup->setItemData(m_fontPopup->count() - 1, EditorFontResolver::font(family, textSize), Qt::FontRole);
    }
    m_fontPopup->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_fontPopup->setMinimumWidth(110);

    QList<QWidget *> optionRows;
    for (EditorViewOption option : allEditorViewOptions) {
        const QString title = editorViewOptionTitle(option);
        auto *control = new SettingsSwitch(title);
        control->setObjectName(QStringLiteral("Quillet.EditorViewOption.%1").arg(int(option)));
        // The option is captured by value, so each switch keeps reporting its own option after the
        // loop has moved on.
        connect(control, &SettingsSwitch::toggled, this, [this, option](bool on) { viewOptionChanged(option, on); });
        m_viewOptionSwitches[option] = control;
        optionRows.append(SettingsLayout::row(title, control));
    }

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(SettingsLayout::pane({
        SettingsLayout::section(
            {SettingsLayout::row(tr("Font"), m_fontPopup), SettingsLayout::row(tr("Size"), fontSizeControl())}),
        SettingsLayout::section(optionRows),
    }));

    // Connected only after the items are in: adding the first item to an empty pop-up makes it
    // current and emits this signal, which would overwrite the stored family.
    connect(m_fontPopup, &QComboBox::currentIndexChanged, this, [this] {
        m_font.setFamily(enumFromRawValue<EditorFontFamily>(m_fontPopup->currentData().toString())
                             .value_or(EditorFontFamily::system));
        // Reads the store back, so the controls show what it kept rather than what was asked for.
        refreshControls();
    });
    installObservers();
    refreshControls();
}

QWidget *SettingsTextEditorPane::fontSizeControl() {
    // The range is set before valueChanged is connected. A new spin box holds 0, so a minimum of 8
    // moves it to 8, and a connected handler would save that as the user's size.
    m_fontSizeField->setRange(EditorFontPreferences::minimumPointSize, EditorFontPreferences::maximumPointSize);
    m_fontSizeField->setSingleStep(1);
    m_fontSizeField->setAlignment(Qt::AlignRight);
    m_fontSizeField->setAccessibleName(tr("Size"));
    m_fontSizeField->setGroupSeparatorShown(false);
    // Typing commits on Return or on leaving the field; the arrows commit at once.
    m_fontSizeField->setKeyboardTracking(false);
    m_fontSizeField->setMinimumWidth(60);
    connect(m_fontSizeField, &QSpinBox::valueChanged, this, [this](int size) {
        m_font.setPointSize(size);
        refreshControls();
    });
    return m_fontSizeField;
}

void SettingsTextEditorPane::installObservers() {
    NotificationCenter &center = NotificationCenter::defaultCenter();
    // A notification delivered through the main queue may run after the pane is gone; the guarded
    // pointer then turns the refresh into nothing.
    QPointer<SettingsTextEditorPane> self(this);
    const auto refresh = [self](const Notification &) {
        if (self) self->refreshControls();
    };
    m_observers.push_back(center.observe(EditorFontPreferences::didChangeNotification(), &m_font,
                                         NotificationDelivery::MainQueue, refresh));
    m_observers.push_back(center.observe(DocumentStatisticsPreferences::didChangeNotification(), &m_statistics,
                                         NotificationDelivery::MainQueue, refresh));
}

void SettingsTextEditorPane::viewOptionChanged(EditorViewOption option, bool on) {
    // Line numbers have a setting of their own; the other options are bits of one metrics value.
    if (option == EditorViewOption::lineNumbers) {
        m_statistics.setShowsLineNumbers(on);
        return;
    }
    const StatisticsMetric bit = option == EditorViewOption::words        ? StatisticsMetric::words
                                 : option == EditorViewOption::characters ? StatisticsMetric::characters
                                                                          : StatisticsMetric::lines;
    // Changes one bit and passes the rest on: with words and lines on, switching characters on
    // gives all three, and switching words off leaves only lines.
    m_statistics.setMetrics(m_statistics.metrics().setFlag(bit, on));
}

void SettingsTextEditorPane::refreshControls() {
    SettingsLayout::selectRawValue(m_fontPopup, rawValue(m_font.family()));
    // A field that already agrees with the store is left alone, because setValue() would rewrite
    // its text. With keyboard tracking off, value() changes only on commit, so a refresh in the
    // middle of typing keeps the unfinished digits.
    if (m_fontSizeField->value() != m_font.storedPointSize()) {
        const QSignalBlocker blocker(m_fontSizeField);
        m_fontSizeField->setValue(m_font.storedPointSize());
    }
    for (const auto &[option, control] : m_viewOptionSwitches) {
        // Without the blocker, setChecked() would emit toggled and send the value just read back
        // to the store through viewOptionChanged().
        const QSignalBlocker blocker(control);
        control->setChecked(m_statistics.isShown(option));
    }
}
