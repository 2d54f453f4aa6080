// The kill soak's program: edits a several-megabyte note without pause, saving it by command and
// by autosave, its recovery copies written all along, and says what reached the disk; the test
// kills it at random. "report" restores what the last run preserved and describes it.
#include "SoakText.h"
#include "platform/documents/DocumentRecovery.h"
#include "unit/platform_documents/ByteDocument.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTimer>
#include <cstdio>

namespace {

void say(const QByteArray &line) {
    std::fputs((line + '\n').constData(), stdout);
    std::fflush(stdout);
}

int report(DocumentController &controller) {
    controller.restoreDocuments();
    QJsonArray documents;
    for (Document *document : controller.documents()) {
        const std::optional<qint64> version = soak::versionOf(static_cast<ByteDocument *>(document)->bytes);
        documents.append(QJsonObject{{QStringLiteral("file"), document->fileUrl().toLocalFile()},
                                     {QStringLiteral("edited"), document->isDocumentEdited()},
                                     {QStringLiteral("version"), version ? *version : -1},
                                     {QStringLiteral("changedOnDisk"), document->fileChangedOnDisk()}});
    }
    say(QJsonDocument(documents).toJson(QJsonDocument::Compact));
    return 0;
}

} // namespace

// Usage: SaveSoakChild <recovery folder> report
//        SaveSoakChild <recovery folder> edit <path> <first version>
// Lines said while editing: "edited <v>", "saving <v> command|autosave" as a save starts,
// "saved <v> command|autosave" once it is on disk, "preserved <v>" after each recovery write.
int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() < 3) return 2;

    ScriptedInteraction interaction;
    ByteDocumentController controller{interaction};
    controller.setRecoveryFolder(arguments.at(1));
    controller.recovery()->setWriteDelay(40);
    // Autosave is started by the loop below, so that it can say when one starts.
    Document::setAutosaveDelay(60 * 60 * 1000);
    if (arguments.at(2) == QStringLiteral("report")) return report(controller);
    if (arguments.at(2) != QStringLiteral("edit") || arguments.size() < 5) return 2;

    Document *opened = nullptr;
    controller.openDocument(QUrl::fromLocalFile(arguments.at(3)), true,
                            [&](Document *document, bool, std::optional<Error>) { opened = document; });
    if (!opened) return 3;
    auto *note = static_cast<ByteDocument *>(opened);
    qint64 version = arguments.at(4).toLongLong();
    QObject::connect(note, &Document::didSave, [&](const QUrl &, bool byAutosave) {
        const std::optional<qint64> saved = soak::versionOf(note->bytes);
        say("saved " + QByteArray::number(saved.value_or(-1)) + (byAutosave ? " autosave" : " command"));
    });
    // A write keeps the text as it was when the write started.
    std::optional<qint64> preserving;
    QObject::connect(controller.recovery(), &DocumentRecovery::willWrite,
                     [&] { preserving = note->isDocumentEdited() ? std::optional<qint64>(version) : std::nullopt; });
    QObject::connect(controller.recovery(), &DocumentRecovery::didWrite, [&] {
        if (preserving) say("preserved " + QByteArray::number(*preserving));
    });

    auto *autosaving = new QTimer(&application);
    QObject::connect(autosaving, &QTimer::timeout, [&] {
        if (!note->isDocumentEdited()) return;
        say("saving " + QByteArray::number(version) + " autosave");
        note->autosave();
    });
    autosaving->start(400);

    auto *typing = new QTimer(&application);
    typing->setSingleShot(true);
    QObject::connect(typing, &QTimer::timeout, [&] {
        note->edit(soak::text(++version));
        say("edited " + QByteArray::number(version));
        // One edit in five is saved at once, the others wait for autosave.
        if (QRandomGenerator::global()->bounded(5) == 0) {
            Error error;
            say("saving " + QByteArray::number(version) + " command");
            if (!note->save(&error)) say("failed " + error.localizedDescription.toUtf8());
        }
        typing->start(10 + QRandomGenerator::global()->bounded(50));
    });
    typing->start(0);
    return QApplication::exec();
}
