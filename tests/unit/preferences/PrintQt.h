// Readable GoogleTest failure output for Qt values.
#pragma once

#include <QJsonDocument>
#include <QJsonValue>
#include <QString>
#include <QVariant>
#include <ostream>

// Overloads that GoogleTest finds by argument type, printing strings in quotes and variants as
// type name plus compact JSON.
inline void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }

// The one-element list is needed because a JSON document's root must be an array or object, not a
// bare scalar.
inline void PrintTo(const QVariant &value, std::ostream *out) {
    *out << value.typeName() << ' '
         << QJsonDocument::fromVariant(QVariantList{value}).toJson(QJsonDocument::Compact).toStdString();
}
