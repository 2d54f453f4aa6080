// The Application pane: every control bound to its store, both ways.
#include "settings/SettingsApplicationPane.h"

#include "preferences/AppearancePreferences.h"
#include "preferences/ApplicationPreferences.h"
#include "preferences/AutoPastePreferences.h"
#include "settings/LanguageSettingsOpener.h"
#include "settings/SettingsLayout.h"
#include "settings/SettingsSwitch.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QVBoxLayout>

using SettingsLayout::row;
using SettingsLayout::section;

namespace {

// A whole decimal number with an optional sign, or nothing.
std::optional<qlonglong> wholeNumber(const QString &text) {
    // Static, so the expression is built once. After trimming, "800" and "-5" match, while "800px"
    // and "8.5" do not.
    static const QRegularExpression pattern(QStringLiteral("^[+-]?[0-9]+$"));
    const QString trimmed = text.trimmed();
    if (!pattern.match(trimmed).hasMatch()) return std::nullopt;
    bool ok = false;
    const qlonglong value = trimmed.toLongLong(&ok);
    // The pattern does not limit the length. Twenty nines match it but overflow 64 bits, so the
    // conversion reports failure and the text counts as no number.
    if (!ok) return std::nullopt;
    return value;
}

// Reads the item's data and not its translated title, so the result does not depend on the
// language. Nothing is returned when the data names no case, and the callers then leave the store
// alone.
template <typename E>
std::optional<E> selectedCase(const QComboBox *popup) {
    return enumFromRawValue<E>(popup->currentData().toString());
}

void setChecked(SettingsSwitch *control, bool on) {
    // Without the blocker, showing a stored value would emit toggled and write that value back to
    // the store. Signals resume when the function returns.
    const QSignalBlocker blocker(control);
    control->setChecked(on);
}

} // namespace

// The controls are created and laid out first, then connected, then observed, and filled from the
// stores at the end. Filling the pop-ups before connecting them keeps their first items from being
// taken for a user's choice.
SettingsApplicationPane::SettingsApplicationPane(AppearancePreferences &appearance, ApplicationPreferences &application,
                                                 AutoPastePreferences &autoPaste, QWidget *parent)
    : QWidget(parent), m_appearance(appearance), m_application(application), m_autoPaste(autoPaste) {
    // The second string of each pair is the raw value that selectedCase turns into an enum case
    // and refreshControls selects by. It must match the enum's raw value exactly and is not
    // translated.
    m_appearanceControl = SettingsLayout::popup({{tr("Auto"), QStringLiteral("automatic")},
                                                 {tr("Light"), QStringLiteral("light")},
                                                 {tr("Dark"), QStringLiteral("dark")}});
    m_dockIconControl =
        SettingsLayout::popup({{tr("White"), QStringLiteral("white")}, {tr("Black"), QStringLiteral("black")}});
    m_dockIconControl->setToolTip(tr("The icon of Quillet's windows and of its entry in the task bar."));
    m_menuBarVisibilityPopup =
        SettingsLayout::popup({{tr("Show"), QStringLiteral("show")},
                               {tr("Hide"), QStringLiteral("hide")},
                               {tr("Show Only When Auto Paste Is Active"), QStringLiteral("autoPasteOnly")}});
    // Kept in a variable so that the switch's own label and the row's visible title cannot drift
    // apart.
    const QString previewTitle = tr("Show copied text preview in menu bar");
    m_copiedTextPreviewSwitch = new SettingsSwitch(previewTitle);
    m_copiedTextPreviewSwitch->setObjectName(QStringLiteral("Quillet.ShowsCopiedTextPreview"));
    m_windowWidthField = makeSizeField(QStringLiteral("Quillet.DefaultWindowWidth"), tr("Default window width"));
    m_windowHeightField = makeSizeField(QStringLiteral("Quillet.DefaultWindowHeight"), tr("Default window height"));
    const QString quitTitle = tr("Quit when the last window closes");
    m_quitWhenLastWindowClosesSwitch = new SettingsSwitch(quitTitle);
    m_autoPasteSeparatorPopup = SettingsLayout::popup({{tr("New Line"), QStringLiteral("newLine")},
                                                       {tr("Comma"), QStringLiteral("comma")},
                                                       {tr("Comma and Space"), QStringLiteral("commaSpace")},
                                                       {tr("Space"), QStringLiteral("space")},
                                                       {tr("No Separator"), QStringLiteral("none")}});
    m_changeAppLanguageButton = new QPushButton(tr("Change App Language…"));
    m_changeAppLanguageButton->setObjectName(QStringLiteral("Quillet.ChangeAppLanguage"));

    // Groups both fields into one widget, because a row takes a single control beside its title.
    auto *sizeFields = new QWidget;
    auto *sizeLayout = new QHBoxLayout(sizeFields);
    sizeLayout->setContentsMargins(0, 0, 0, 0);
    sizeLayout->setSpacing(8);
    sizeLayout->addWidget(new QLabel(tr("Width")));
    sizeLayout->addWidget(m_windowWidthField);
    sizeLayout->addSpacing(4);
    sizeLayout->addWidget(new QLabel(tr("Height")));
    sizeLayout->addWidget(m_windowHeightField);
    sizeFields->setAccessibleName(tr("Default window size"));

    auto *language = new QWidget;
    auto *languageLayout = new QVBoxLayout(language);
    languageLayout->setContentsMargins(0, 0, 0, 0);
    languageLayout->setSpacing(6);
    languageLayout->addWidget(m_changeAppLanguageButton, 0, Qt::AlignLeft);
    languageLayout->addWidget(SettingsLayout::noteLabel(LanguageSettingsOpener::failureInformativeText()));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(SettingsLayout::pane({
        section({row(tr("Appearance"), m_appearanceControl), row(tr("Dock Icon"), m_dockIconControl)}),
        section({row(tr("Menu Bar Icon"), m_menuBarVisibilityPopup), row(previewTitle, m_copiedTextPreviewSwitch)}),
        section({row(tr("Default window size"), sizeFields), row(quitTitle, m_quitWhenLastWindowClosesSwitch)}),
        section({row(tr("Separator"), m_autoPasteSeparatorPopup)}, tr("Auto Paste")),
        section({language}),
    }));

    connect(m_appearanceControl, &QComboBox::currentIndexChanged, this, [this] {
        // A choice goes to the store first, and the refresh then reads it back, so the pop-up ends
        // on what the store holds. The other pop-ups follow the same pattern.
        if (const auto mode = selectedCase<AppearanceMode>(m_appearanceControl)) m_appearance.setMode(*mode);
        refreshControls();
    });
    connect(m_dockIconControl, &QComboBox::currentIndexChanged, this, [this] {
        if (const auto style = selectedCase<DockIconStyle>(m_dockIconControl)) m_application.setDockIconStyle(*style);
        refreshControls();
    });
    connect(m_menuBarVisibilityPopup, &QComboBox::currentIndexChanged, this, [this] {
        if (const auto visibility = selectedCase<MenuBarVisibility>(m_menuBarVisibilityPopup))
            m_application.setMenuBarVisibility(*visibility);
        refreshControls();
    });
    connect(m_autoPasteSeparatorPopup, &QComboBox::currentIndexChanged, this, [this] {
        if (const auto separator = selectedCase<AutoPasteSeparator>(m_autoPasteSeparatorPopup))
            m_autoPaste.setSeparator(*separator);
        refreshControls();
    });
    connect(m_copiedTextPreviewSwitch, &SettingsSwitch::toggled, this, [this](bool on) {
        m_autoPaste.setShowsCopiedTextPreview(on);
        refreshControls();
    });
    // Writes to the store without a refresh of its own, unlike the handlers above.
    connect(m_quitWhenLastWindowClosesSwitch, &SettingsSwitch::toggled, this,
            [this](bool on) { m_application.setQuitWhenLastWindowCloses(on); });
    connect(m_changeAppLanguageButton, &QPushButton::clicked, this, &SettingsApplicationPane::changeAppLanguage);

    // Observing starts before the first fill, so no change can slip in between the two.
    installObservers();
    refreshControls();
}

// Builds both size fields with one shared handler. The field captures itself in the connection,
// and windowDimensionChanged tells width from height by comparing that pointer.
QLineEdit *SettingsApplicationPane::makeSizeField(const QString &identifier, const QString &accessibleName) {
    auto *field = new QLineEdit;
    field->setObjectName(identifier);
    field->setAccessibleName(accessibleName);
    field->setAlignment(Qt::AlignRight);
    field->setFixedWidth(62);
    const QString help = tr("Content area in logical pixels, excluding the title bar. Applies to new note windows.");
    field->setToolTip(help);
    field->setAccessibleDescription(help);
    // Return and leaving the field both commit.
    connect(field, &QLineEdit::editingFinished, this, [this, field] { windowDimensionChanged(field); });
    return field;
}

void SettingsApplicationPane::installObservers() {
    NotificationCenter &center = NotificationCenter::defaultCenter();
    QPointer<SettingsApplicationPane> self(this);
    // One callback serves all three stores, since refreshControls reads every control again
    // whichever store changed. The guarded pointer makes a late delivery to a destroyed pane do
    // nothing.
    const auto refresh = [self](const Notification &) {
        if (self) self->refreshControls();
    };
    // Each observation is tied to one store object, and its token is kept in m_observers with the
    // pane.
    m_observers.push_back(center.observe(AppearancePreferences::didChangeNotification(), &m_appearance,
                                         NotificationDelivery::MainQueue, refresh));
    m_observers.push_back(center.observe(ApplicationPreferences::didChangeNotification(), &m_application,
                                         NotificationDelivery::MainQueue, refresh));
    m_observers.push_back(center.observe(AutoPastePreferences::didChangeNotification(), &m_autoPaste,
                                         NotificationDelivery::MainQueue, refresh));
}

void SettingsApplicationPane::windowDimensionChanged(QLineEdit *field) {
    // A field other than the width field is treated as the height, so a third size field would
    // need its own case here.
    const bool width = field == m_windowWidthField;
    // Text that is no whole number writes nothing. With 800 stored, typing "abc" leaves the store
    // alone and the field returns to 800.
    if (const std::optional<qlonglong> value = wholeNumber(field->text())) {
        if (width)
            m_application.setDefaultWindowWidth(*value);
        else
            m_application.setDefaultWindowHeight(*value);
    }
    // Read back after the write, so the field shows the value the store kept and not simply what
    // was typed.
    const qlonglong stored = width ? m_application.defaultWindowWidth() : m_application.defaultWindowHeight();
    // Set directly because refreshControls skips a field that has the focus, and Return commits
    // without moving the focus away.
    field->setText(QString::number(stored));
    refreshControls();
}

// The one path from the stores to the controls, run at construction, after most edits and on each
// notification. It can run while the user is working in the pane, so it must not disturb typing or
// send values back.
void SettingsApplicationPane::refreshControls() {
    SettingsLayout::selectRawValue(m_appearanceControl, rawValue(m_appearance.mode()));
    SettingsLayout::selectRawValue(m_dockIconControl, rawValue(m_application.dockIconStyle()));
    SettingsLayout::selectRawValue(m_menuBarVisibilityPopup, rawValue(m_application.menuBarVisibility()));
    SettingsLayout::selectRawValue(m_autoPasteSeparatorPopup, rawValue(m_autoPaste.separator()));
    // A field with the focus may hold a half-typed number. If the appearance changes while "12" of
    // "1200" is entered, the text stays, and editingFinished settles it later.
    if (!m_windowWidthField->hasFocus())
        m_windowWidthField->setText(QString::number(m_application.defaultWindowWidth()));
    if (!m_windowHeightField->hasFocus())
        m_windowHeightField->setText(QString::number(m_application.defaultWindowHeight()));
    // Calls the helper at the top of the file, which blocks the toggled signal, and not the
    // switch's own method.
    setChecked(m_quitWhenLastWindowClosesSwitch, m_application.quitWhenLastWindowCloses());
    setChecked(m_copiedTextPreviewSwitch, m_autoPaste.showsCopiedTextPreview());
}

void SettingsApplicationPane::changeAppLanguage() {
    // Success needs no feedback here. A failure is presented over the top-level window that holds
    // the pane.
    if (LanguageSettingsOpener::open()) return;
    LanguageSettingsOpener::presentFailure(window());
}
