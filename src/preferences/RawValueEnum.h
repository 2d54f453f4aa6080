// Enumerations that are stored in the user defaults as one fixed string per case.
#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <optional>

// Specialise with `static constexpr std::array entries` of {case, raw string}, in declaration order.
template <typename E>
struct RawValueTable;

template <typename E>
struct RawValueEntry {
    E value;
    const char16_t *raw;
};

template <typename E>
QString rawValue(E value) {
    for (const RawValueEntry<E> &entry : RawValueTable<E>::entries)
        if (entry.value == value) return QStringView(entry.raw).toString();
    return {};
}

// Exact, case-sensitive match; nullopt for any other text.
template <typename E>
std::optional<E> enumFromRawValue(QStringView raw) {
    for (const RawValueEntry<E> &entry : RawValueTable<E>::entries)
        if (raw == QStringView(entry.raw)) return entry.value;
    return std::nullopt;
}

// Every case, in declaration order.
template <typename E>
constexpr auto allCases() {
    constexpr auto &entries = RawValueTable<E>::entries;
    std::array<E, entries.size()> cases{};
    for (std::size_t i = 0; i < entries.size(); ++i) cases[i] = entries[i].value;
    return cases;
}
