// Test documents: a Document holding plain bytes, its controller, and scripted answers to questions.
#pragma once

#include "platform/documents/Document.h"
#include "platform/documents/DocumentController.h"
#include "platform/documents/DocumentInteraction.h"

#include <QList>
#include <deque>

// Bytes containing 0xFF are refused on reading, like a note refuses text that is not UTF-8.
class ByteDocument final : public Document {
public:
    QByteArray bytes;

    // The type is ignored. A refused read returns before bytes is assigned, so the earlier
    // contents survive it, and the error is filled in only if the caller passed a place for it.
    bool readFromData(const QByteArray &data, const QString &, Error *error) override {
        if (data.contains('\xff')) {
            if (error)
                *error = Error{FileErrors::domain,
                               FileErrors::readInapplicableStringEncoding,
                               QStringLiteral("This file is not valid UTF-8 plain text."),
                               {}};
            return false;
        }
        bytes = data;
        return true;
    }
    std::optional<QByteArray> dataOfType(const QString &, Error *) const override { return bytes; }
    // The bytes change before the change is counted, so whatever reacts to the new edited state
    // already finds the new contents. Assigning bytes directly leaves the edited state alone,
    // which lets a test stage an undo.
    void edit(const QByteArray &newBytes) {
        bytes = newBytes;
        updateChangeCount(ChangeKind::Done);
    }
    void makeWindowControllers() override {}
    void showWindows() override {}
    QList<QWidget *> windows() const override { return {}; }
    // An untitled document whose text was deleted again counts as unedited, so it can close
    // without a question. One with a file stays edited, because emptying a file is a real change.
    void prepareToClose() override {
        if (!fileUrl().isValid() && bytes.isEmpty()) updateChangeCount(ChangeKind::Cleared);
    }
};

class ByteDocumentController final : public DocumentController {
public:
    explicit ByteDocumentController(DocumentInteraction &interaction) : DocumentController(interaction) {}

protected:
    // Tests static_cast the controller's documents to ByteDocument, which relies on this factory
    // making no other kind.
    std::unique_ptr<Document> makeUntitledDocument(Error *) override { return std::make_unique<ByteDocument>(); }
};

// Answers questions from scripted queues and records what was asked.
class ScriptedInteraction final : public DocumentInteraction {
public:
    // Has to be spelled out, because declaring the copy constructor, even as deleted, suppresses
    // the implicit default one.
    ScriptedInteraction() = default;
    ScriptedInteraction(const ScriptedInteraction &) = delete;
    ScriptedInteraction &operator=(const ScriptedInteraction &) = delete;

    // Answers are used up from the front. Once a queue is empty the answer is Cancel, or no
    // location, so a question the test did not expect stops the operation and still shows up in
    // asked.
    std::deque<ReviewAnswer> reviewAnswers;
    std::deque<DiskChangeAnswer> diskAnswers;
    std::deque<std::optional<QUrl>> saveLocations;
    // Unlike the queues this is not used up: it answers every revert question until a test changes
    // it.
    bool revertConfirmed = true;

    QStringList asked; // "review:<name>", "disk:<name>", "save:<name>", "revert:<name>"
    QList<Error> presented;

    ReviewAnswer reviewChanges(Document &document, QWidget *) override {
        asked.append(QStringLiteral("review:") + document.displayName());
        return take(reviewAnswers, ReviewAnswer::Cancel);
    }
    DiskChangeAnswer fileChangedOnDisk(Document &document, QWidget *) override {
        asked.append(QStringLiteral("disk:") + document.displayName());
        return take(diskAnswers, DiskChangeAnswer::Cancel);
    }
    bool confirmRevert(Document &document, QWidget *) override {
        asked.append(QStringLiteral("revert:") + document.displayName());
        return revertConfirmed;
    }
    std::optional<QUrl> chooseSaveLocation(Document &document, QWidget *) override {
        asked.append(QStringLiteral("save:") + document.displayName());
        return take(saveLocations, std::optional<QUrl>());
    }
    void presentError(const Error &error, QWidget *) override {
        // A cancellation is the user's own choice and not a failure to show, so it is left out of
        // the record.
        if (error.code != FileErrors::userCancelled) presented.append(error);
    }

private:
    template <typename T>
    static T take(std::deque<T> &queue, T fallback) {
        if (queue.empty()) return fallback;
        // Copied out first, since front() refers to the element that pop_front() destroys.
        T value = queue.front();
        queue.pop_front();
        return value;
    }
};
