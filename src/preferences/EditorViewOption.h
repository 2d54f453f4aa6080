// The four view options of the editor that the View menu and the settings window toggle.
#pragma once

#include <QString>
#include <array>
#include <optional>

// Raw values are the menu item tags.
enum class EditorViewOption : int { words = 0, characters = 1, lines = 2, lineNumbers = 3 };

constexpr std::array<EditorViewOption, 4> allEditorViewOptions{EditorViewOption::words, EditorViewOption::characters,
                                                               EditorViewOption::lines, EditorViewOption::lineNumbers};

// nullopt for an integer outside 0...3.
constexpr std::optional<EditorViewOption> editorViewOptionFromRawValue(int raw) {
    if (raw < 0 || raw > 3) return std::nullopt;
    return static_cast<EditorViewOption>(raw);
}

// "Show Word Count" and so on, localized.
QString editorViewOptionTitle(EditorViewOption option);
