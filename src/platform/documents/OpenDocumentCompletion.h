// The answer of an asynchronous document open: the document, whether it was already open, or why not.
#pragma once

#include "platform/core/Error.h"

#include <functional>
#include <optional>

class Document;

using OpenDocumentCompletion = std::function<void(Document *document, bool alreadyOpen, std::optional<Error> error)>;
