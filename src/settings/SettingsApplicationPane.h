// The Application pane: appearance, window icon, status item, quitting, new window size, the Auto
// Paste separator and the way to the language settings. Every control follows its store.
#pragma once

#include "platform/core/NotificationCenter.h"

#include <QWidget>

class AppearancePreferences;
class ApplicationPreferences;
class AutoPastePreferences;
class QComboBox;
class QLineEdit;
class QPushButton;
class SettingsSwitch;

class SettingsApplicationPane final : public QWidget {
    Q_OBJECT
public:
    SettingsApplicationPane(AppearancePreferences &appearance, ApplicationPreferences &application,
                            AutoPastePreferences &autoPaste, QWidget *parent = nullptr);

    // Shows what the stores hold now; a size field being edited keeps its text.
    void refreshControls();

    QComboBox *appearanceControl() const { return m_appearanceControl; }
    QComboBox *dockIconControl() const { return m_dockIconControl; }
    QComboBox *menuBarVisibilityPopup() const { return m_menuBarVisibilityPopup; }
    SettingsSwitch *copiedTextPreviewSwitch() const { return m_copiedTextPreviewSwitch; }
    QLineEdit *windowWidthField() const { return m_windowWidthField; }
    QLineEdit *windowHeightField() const { return m_windowHeightField; }
    SettingsSwitch *quitWhenLastWindowClosesSwitch() const { return m_quitWhenLastWindowClosesSwitch; }
    QComboBox *autoPasteSeparatorPopup() const { return m_autoPasteSeparatorPopup; }
    QPushButton *changeAppLanguageButton() const { return m_changeAppLanguageButton; }

    // Commits the field's text: a whole number goes to the store (which ignores one below its
    // minimum); the field then shows the stored value whatever was typed.
    void windowDimensionChanged(QLineEdit *field);
    void changeAppLanguage();

private:
    QLineEdit *makeSizeField(const QString &identifier, const QString &accessibleName);
    void installObservers();

    AppearancePreferences &m_appearance;
    ApplicationPreferences &m_application;
    AutoPastePreferences &m_autoPaste;
    QComboBox *m_appearanceControl;
    QComboBox *m_dockIconControl;
    QComboBox *m_menuBarVisibilityPopup;
    SettingsSwitch *m_copiedTextPreviewSwitch;
    QLineEdit *m_windowWidthField;
    QLineEdit *m_windowHeightField;
    SettingsSwitch *m_quitWhenLastWindowClosesSwitch;
    QComboBox *m_autoPasteSeparatorPopup;
    QPushButton *m_changeAppLanguageButton;
    std::vector<ObserverToken> m_observers;
};
