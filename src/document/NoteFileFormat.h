// A note's file: its text as UTF-8, no byte order mark written, line endings untouched.
#pragma once

#include "platform/core/Error.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace NoteFileFormat {

// Strict UTF-8; one leading byte order mark is dropped. Invalid bytes give nullopt and *error
// (code 261, "This file is not valid UTF-8 plain text.").
std::optional<QString> decode(QByteArrayView bytes, Error *error);

// The text's UTF-8 bytes, adding no mark. Text UTF-8 cannot hold (a lone surrogate) gives nullopt
// and *error (code 517, "The note could not be encoded as UTF-8.").
std::optional<QByteArray> encode(QStringView text, Error *error);

} // namespace NoteFileFormat
