// Edits made outside the document's own operations (typing in the view) mark the note edited.
#include "document/NoteDocument.h"
#include "document/NoteTextStorage.h"
#include "platform/core/UndoManager.h"

#include <gtest/gtest.h>

TEST(NoteDocumentEdited, TypingMarksEditedAndUndoingItMarksCleanAgain) {
    NoteDocument document;
    Error error;
    ASSERT_TRUE(document.readFromData(QByteArrayLiteral("abc"), QString(), &error));
    EXPECT_FALSE(document.isDocumentEdited()) << "loading is not an edit";

    UndoManager &undo = *document.undoManager();
    NoteTextStorage &storage = *document.textStorage();
    // What the text view does for a keystroke: change the storage and register the inverse.
    storage.replaceCharacters(TextRange{3, 0}, QStringLiteral("d"));
    undo.registerUndo(&storage, [&storage] { storage.replaceCharacters(TextRange{3, 1}, QString()); });
    EXPECT_TRUE(document.isDocumentEdited());

    undo.undo();
    EXPECT_EQ(storage.string(), QStringLiteral("abc"));
    EXPECT_FALSE(document.isDocumentEdited());

    // The document's own edits still count once, not twice.
    document.appendAutoPasteText(QStringLiteral("x"), QStringLiteral("\n"));
    EXPECT_TRUE(document.isDocumentEdited());
    undo.undo();
    EXPECT_FALSE(document.isDocumentEdited());
}
