// The Text Editor pane: the font and its size, the counts of the statistics bar and the line
// numbers. Every control follows its store.
#pragma once

#include "platform/core/NotificationCenter.h"
#include "preferences/EditorViewOption.h"

#include <QWidget>
#include <map>

class DocumentStatisticsPreferences;
class EditorFontPreferences;
class QComboBox;
class QSpinBox;
class SettingsSwitch;

class SettingsTextEditorPane final : public QWidget {
    Q_OBJECT
public:
    SettingsTextEditorPane(EditorFontPreferences &font, DocumentStatisticsPreferences &statistics,
                           QWidget *parent = nullptr);

    void refreshControls();

    QComboBox *fontPopup() const { return m_fontPopup; }
    // The size field with its stepper arrows, limited to 8...72.
    QSpinBox *fontSizeField() const { return m_fontSizeField; }
    SettingsSwitch *viewOptionSwitch(EditorViewOption option) const { return m_viewOptionSwitches.at(option); }

    // Sets one count (keeping the others) or the line numbers.
    void viewOptionChanged(EditorViewOption option, bool on);

private:
    QWidget *fontSizeControl();
    void installObservers();

    EditorFontPreferences &m_font;
    DocumentStatisticsPreferences &m_statistics;
    QComboBox *m_fontPopup;
    QSpinBox *m_fontSizeField;
    std::map<EditorViewOption, SettingsSwitch *> m_viewOptionSwitches;
    std::vector<ObserverToken> m_observers;
};
