// Keeps a storage editing session open for one scope, so its changes are reported once.
#pragma once

#include "platform/text/core/TextStorage.h"

// beginEditing() on construction, endEditing() on destruction; sessions nest, and the report goes
// out when the outermost one ends, also when the scope is left early.
class TextEditingSession {
public:
    explicit TextEditingSession(TextStorage &storage) : m_storage(storage) { m_storage.beginEditing(); }
    ~TextEditingSession() { m_storage.endEditing(); }
    Q_DISABLE_COPY_MOVE(TextEditingSession)

private:
    TextStorage &m_storage;
};
