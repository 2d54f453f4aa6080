// Texts and codes of file errors.
#include "platform/documents/FileErrorMessages.h"

#include <QCoreApplication>

namespace {
// Translated under the context named here.
struct Texts {
    // Builds the Errors for failed reads and saves, each pairing a FileErrors code with a
    // translated sentence and, in some cases, a suggestion. They are all put together by make,
    // which sets the file domain. Callers tell errors apart by that domain and code, never by the
    // text, which changes with the language. Nothing here keeps state or shows anything.
    Q_DECLARE_TR_FUNCTIONS(FileErrorMessages)
};

// Without a suggestion the field stays empty, and a gathered alert then lists the description
// alone.
Error make(int code, const QString &description, const QString &suggestion = {}) {
    return Error{FileErrors::domain, code, description, suggestion};
}
} // namespace

namespace FileErrorMessages {

Error noSuchFile(const QString &fileName) {
    // FileReader also answers ENOTDIR with this, when something earlier in the path is not a
    // folder.
    return make(
        FileErrors::noSuchFile,
        Texts::tr("The file \u201c%1\u201d couldn\u2019t be opened because there is no such file.").arg(fileName));
}

Error isFolder(const QString &fileName) {
    // The code is the general readUnknown, shared with special files, link loops and other read
    // failures, so only the text tells them apart.
    return make(FileErrors::readUnknown,
                Texts::tr("The file \u201c%1\u201d couldn\u2019t be opened because it is a folder.").arg(fileName));
}

Error notRegularFile(const QString &fileName) {
    return make(FileErrors::readUnknown,
                Texts::tr("The file \u201c%1\u201d couldn\u2019t be opened because it isn\u2019t a regular file.")
                    .arg(fileName));
}

Error readNoPermission(const QString &fileName) {
    return make(
        FileErrors::readNoPermission,
        Texts::tr("The file \u201c%1\u201d couldn\u2019t be opened because you don\u2019t have permission to view it.")
            .arg(fileName));
}

Error symbolicLinkLoop(const QString &fileName) {
    return make(
        FileErrors::readUnknown,
        Texts::tr("The file \u201c%1\u201d couldn\u2019t be opened because its symbolic links lead round in a loop.")
            .arg(fileName));
}

Error notUtf8(const QString &fileName) {
    return make(
        FileErrors::readInapplicableStringEncoding,
        Texts::tr("The file \u201c%1\u201d couldn\u2019t be opened because it isn\u2019t valid UTF-8 plain text.")
            .arg(fileName));
}

Error readFailed(const QString &fileName, const QString &detail) {
    // detail becomes the suggestion, so a system message such as strerror's appears below the
    // description, in whatever language it came.
    return make(FileErrors::readUnknown, Texts::tr("The file \u201c%1\u201d couldn\u2019t be opened.").arg(fileName),
                detail);
}

Error writeNoPermission(const QString &fileName, const QString &folder) {
    // One arg call fills both places, so a file name that itself contains "%2" is not mistaken for
    // the folder's place, as it would be with chained calls.
    return make(
        FileErrors::writeNoPermission,
        Texts::tr("You don\u2019t have permission to save the file \u201c%1\u201d in the folder \u201c%2\u201d.")
            .arg(fileName, folder),
        Texts::tr("Use Save As to save the note somewhere else."));
}

Error fileLocked(const QString &fileName) {
    // Same code as a folder that refuses the save; here the text blames the file itself.
    return make(
        FileErrors::writeNoPermission,
        Texts::tr("The file \u201c%1\u201d couldn\u2019t be saved because you don\u2019t have permission to change it.")
            .arg(fileName),
        Texts::tr("Use Save As to save the note somewhere else."));
}

Error volumeReadOnly(const QString &fileName) {
    return make(
        FileErrors::writeVolumeReadOnly,
        Texts::tr("The file \u201c%1\u201d couldn\u2019t be saved because the volume is read only.").arg(fileName),
        Texts::tr("Use Save As to save the note somewhere else."));
}

Error outOfSpace(const QString &fileName) {
    return make(FileErrors::writeOutOfSpace,
                Texts::tr("The file \u201c%1\u201d couldn\u2019t be saved because there isn\u2019t enough space.")
                    .arg(fileName),
                Texts::tr("Free some space on the disk, or use Save As to save the note somewhere else."));
}

Error folderInTheWay(const QString &fileName) {
    return make(
        FileErrors::writeUnknown,
        Texts::tr("The file \u201c%1\u201d couldn\u2019t be saved because a folder with that name already exists.")
            .arg(fileName));
}

Error writeFailed(const QString &fileName, const QString &detail) {
    return make(FileErrors::writeUnknown, Texts::tr("The file \u201c%1\u201d couldn\u2019t be saved.").arg(fileName),
                detail);
}

// ErrorQueue and ErrorPresenter recognise this by domain and code and drop it, so neither shows
// its text.
Error userCancelled() { return make(FileErrors::userCancelled, Texts::tr("The operation was cancelled.")); }

// Replaces the whole error, suggestion included, but only when both domain and code match, since
// another domain may use the same number. A null error or any other failure is left alone.
void nameUndecodedFile(Error *error, const QString &fileName) {
    if (error && error->domain == FileErrors::domain && error->code == FileErrors::readInapplicableStringEncoding)
        *error = notUtf8(fileName);
}

} // namespace FileErrorMessages
