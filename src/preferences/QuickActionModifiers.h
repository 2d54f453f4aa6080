// The four modifier keys a quick-action shortcut may use, and their mapping to Qt's modifiers.
#pragma once

#include <QFlags>
#include <Qt>

enum class QuickActionModifier : int { shift = 1, control = 2, option = 4, command = 8 };
Q_DECLARE_FLAGS(QuickActionModifiers, QuickActionModifier)
Q_DECLARE_OPERATORS_FOR_FLAGS(QuickActionModifiers)

// Qt's own mapping: command is Ctrl, option is Alt, control is Meta, shift is Shift. Other bits
// (keypad, group switch) are dropped.
constexpr QuickActionModifiers quickActionModifiers(Qt::KeyboardModifiers qt) {
    QuickActionModifiers result;
    if (qt & Qt::ShiftModifier) result |= QuickActionModifier::shift;
    if (qt & Qt::MetaModifier) result |= QuickActionModifier::control;
    if (qt & Qt::AltModifier) result |= QuickActionModifier::option;
    if (qt & Qt::ControlModifier) result |= QuickActionModifier::command;
    return result;
}

constexpr Qt::KeyboardModifiers qtModifiers(QuickActionModifiers modifiers) {
    Qt::KeyboardModifiers result;
    if (modifiers & QuickActionModifier::shift) result |= Qt::ShiftModifier;
    if (modifiers & QuickActionModifier::control) result |= Qt::MetaModifier;
    if (modifiers & QuickActionModifier::option) result |= Qt::AltModifier;
    if (modifiers & QuickActionModifier::command) result |= Qt::ControlModifier;
    return result;
}
