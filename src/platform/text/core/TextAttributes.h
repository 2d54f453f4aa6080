// The attributes a plain-text note uses: a font and a foreground colour, each optional.
#pragma once

#include <QColor>
#include <QFont>
#include <optional>

struct TextAttributes {
    std::optional<QFont> font;
    std::optional<QColor> foregroundColor;

    bool isEmpty() const { return !font && !foregroundColor; }
    // These attributes with every attribute present in `other` set to other's value.
    TextAttributes mergedWith(const TextAttributes &other) const {
        TextAttributes result = *this;
        if (other.font) result.font = other.font;
        if (other.foregroundColor) result.foregroundColor = other.foregroundColor;
        return result;
    }
    friend bool operator==(const TextAttributes &, const TextAttributes &) = default;
};
