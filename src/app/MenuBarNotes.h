// How the tray's panel reaches a note's window controller: pinning, Auto Paste and focusing.
#pragma once

#include "menubar/MenuBarNoteAccess.h"

class DocumentController;

namespace MenuBarNotes {
MenuBarNoteAccess access(DocumentController &documentController);
}
