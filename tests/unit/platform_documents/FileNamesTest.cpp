// Messages that say what really went wrong, and files whose names are not valid UTF-8.
#include "ByteDocument.h"
#include "platform/core/NativePath.h"
#include "platform/documents/FileReader.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Creates files through native byte paths, reads them with FileReader or opens them through a
// DocumentController, and checks names and messages. Paths stay byte arrays up to
// NativePath::fileUrl(), because a round trip through QString could change bytes that are not
// UTF-8. The open() helper turns the controller's callback into a returned value.
void writeNative(const QByteArray &path, const QByteArray &bytes) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.constData(), static_cast<size_t>(bytes.size())), bytes.size());
    ::close(fd);
}

struct Opened {
    Document *document = nullptr;
    std::optional<Error> error;
};

Opened open(DocumentController &controller, const QUrl &url) {
    Opened result;
    // The callback writes into the local result, so it has to run before openDocument returns. A
    // later call would reach a variable that is gone.
    controller.openDocument(url, false, [&](Document *document, bool, std::optional<Error> error) {
        result.document = document;
        result.error = error;
    });
    return result;
}

} // namespace

TEST(FileNames, ALoopOfSymbolicLinksSaysSo) {
    const QString dir = testsupport::makeTempDir();
    // A symbolic link may name something that does not exist yet, so a.txt can be made before
    // b.txt closes the circle.
    QFile::link(dir + QStringLiteral("/b.txt"), dir + QStringLiteral("/a.txt"));
    QFile::link(dir + QStringLiteral("/a.txt"), dir + QStringLiteral("/b.txt"));
    Error error;
    EXPECT_FALSE(FileReader::read(dir + QStringLiteral("/a.txt"), &error));
    EXPECT_EQ(error.localizedDescription,
              QStringLiteral("The file \u201ca.txt\u201d couldn\u2019t be opened because its symbolic links lead round "
                             "in a loop."));
}

TEST(FileNames, ANameThatIsNotUtf8OpensThroughItsOwnBytesAndNeverSavesUnderAnotherName) {
    const QByteArray dir = QFile::encodeName(testsupport::makeTempDir());
    // The byte e9 followed by a dot is not valid UTF-8.
    const QByteArray path = dir + "/caf\xe9.txt";
    writeNative(path, "menu\n");
    const std::optional<QByteArray> read = FileReader::readNative(path, nullptr);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, QByteArray("menu\n"));

    ScriptedInteraction interaction;
    ByteDocumentController controller{interaction};
    const Opened opened = open(controller, NativePath::fileUrl(path));
    ASSERT_FALSE(opened.error) << opened.error->localizedDescription.toStdString();
    ASSERT_NE(opened.document, nullptr);
    EXPECT_EQ(static_cast<ByteDocument *>(opened.document)->bytes, QByteArray("menu\n"));
    // The decoded name is for display only and need not encode back to the same bytes.
    EXPECT_EQ(opened.document->displayName(), QFile::decodeName("caf\xe9.txt"));
    // Saving asks where: the file's name cannot be written back exactly.
    EXPECT_FALSE(opened.document->fileUrl().isValid());
    EXPECT_FALSE(opened.document->autosavesInPlace() && opened.document->fileUrl().isLocalFile());

    // Its text that is not UTF-8 is reported with the file's name.
    const QByteArray bad = dir + "/bad\xff.txt";
    // The name is invalid here as well, but the file above opened despite its name, so the
    // encoding error is about the contents.
    writeNative(bad, "\xff\n");
    const Opened refused = open(controller, NativePath::fileUrl(bad));
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->code, FileErrors::readInapplicableStringEncoding);
    EXPECT_TRUE(refused.error->localizedDescription.contains(QFile::decodeName("bad\xff.txt")));
    // The temporary folder cannot remove names it cannot spell.
    ::unlink(path.constData());
    ::unlink(bad.constData());
}
