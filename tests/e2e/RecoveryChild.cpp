// A small document program for crash tests: it edits documents, reports when its work is
// preserved on disk, and is then killed by the test; "report" restores and prints what came back.
#include "unit/platform_documents/ByteDocument.h"
#include "platform/documents/DocumentRecovery.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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
    for (Document *document : controller.documents())
        documents.append(
            QJsonObject{{QStringLiteral("name"), document->displayName()},
                        {QStringLiteral("file"), document->fileUrl().toLocalFile()},
                        {QStringLiteral("edited"), document->isDocumentEdited()},
                        {QStringLiteral("text"), QString::fromUtf8(static_cast<ByteDocument *>(document)->bytes)}});
    say(QJsonDocument(documents).toJson(QJsonDocument::Compact));
    return 0;
}

} // namespace

// Usage: RecoveryChild <recovery folder> report
//        RecoveryChild <recovery folder> untitled <text>    one untitled note, then waits
//        RecoveryChild <recovery folder> file <path> <text> an opened file edited, not saved
//        RecoveryChild <recovery folder> type <text>        types the text slowly into a note
//        RecoveryChild <recovery folder> save-loop <path>   saves alternating contents forever
int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() < 3) return 2;
    const QString mode = arguments.at(2);

    ScriptedInteraction interaction;
    ByteDocumentController controller{interaction};
    controller.setRecoveryFolder(arguments.at(1));
    controller.recovery()->setWriteDelay(200);
    Document::setAutosaveDelay(60 * 60 * 1000); // edits stay unsaved in the files
    if (mode == QStringLiteral("report")) return report(controller);
    controller.restoreDocuments();

    // A write keeps the text as it was when the write started.
    qsizetype preserved = 0;
    QObject::connect(controller.recovery(), &DocumentRecovery::willWrite, [&controller, &preserved] {
        preserved = 0;
        for (Document *document : controller.documents())
            if (document->isDocumentEdited()) preserved += static_cast<ByteDocument *>(document)->bytes.size();
    });
    QObject::connect(controller.recovery(), &DocumentRecovery::didWrite,
                     [&preserved] { say("written " + QByteArray::number(preserved)); });

    if (mode == QStringLiteral("untitled") && arguments.size() > 3) {
        static_cast<ByteDocument *>(controller.openUntitledDocument(true))->edit(arguments.at(3).toUtf8());
    } else if (mode == QStringLiteral("file") && arguments.size() > 4) {
        controller.openDocument(QUrl::fromLocalFile(arguments.at(3)), true,
                                [&](Document *document, bool, std::optional<Error>) {
                                    if (document) static_cast<ByteDocument *>(document)->edit(arguments.at(4).toUtf8());
                                });
    } else if (mode == QStringLiteral("type") && arguments.size() > 3) {
        auto *note = static_cast<ByteDocument *>(controller.openUntitledDocument(true));
        const QByteArray text = arguments.at(3).toUtf8();
        auto *typing = new QTimer(&application);
        QObject::connect(typing, &QTimer::timeout, [note, text, typing] {
            if (note->bytes.size() >= text.size()) return typing->stop();
            note->edit(text.left(note->bytes.size() + 1));
        });
        typing->start(5);
    } else if (mode == QStringLiteral("save-loop") && arguments.size() > 3) {
        Document *opened = nullptr;
        controller.openDocument(QUrl::fromLocalFile(arguments.at(3)), true,
                                [&](Document *document, bool, std::optional<Error>) { opened = document; });
        if (!opened) return 3;
        auto *document = static_cast<ByteDocument *>(opened);
        bool flip = false;
        auto *saving = new QTimer(&application);
        QObject::connect(saving, &QTimer::timeout, [document, flip]() mutable {
            flip = !flip;
            document->edit(flip ? QByteArray(300 * 1024, 'a') : QByteArray(200 * 1024, 'b'));
            Error error;
            if (!document->save(&error)) say("failed");
        });
        saving->start(0);
        say("saving");
    } else {
        return 2;
    }
    return QApplication::exec();
}
