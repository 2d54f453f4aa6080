// SystemPasteboard: the change count follows the clipboard, and only real text is read from it.
#include "platform/core/SystemPasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <gtest/gtest.h>

namespace {

QMimeData *mimeData(const QString &text, const QByteArray &hint = {}) {
    auto *data = new QMimeData;
    data->setText(text);
    if (!hint.isNull()) data->setData(SystemPasteboard::secretHintType(), hint);
    return data;
}

TEST(SystemPasteboard, CountsReplacementsAndReadsOnlyPlainText) {
    QClipboard *clipboard = QGuiApplication::clipboard();
    SystemPasteboard pasteboard(clipboard);
    EXPECT_FALSE(pasteboard.isAccessDenied());
    const qint64 start = pasteboard.changeCount();

    const struct {
        QMimeData *contents;
        std::optional<QString> read;
    } cases[] = {
        {mimeData(QStringLiteral("a\r\nb")), QStringLiteral("a\r\nb")},
        {mimeData(QStringLiteral("a\r\nb")), QStringLiteral("a\r\nb")}, // the same again still counts
        {mimeData(QStringLiteral("hunter2"), "secret"), std::nullopt},  // a password manager's copy
        {mimeData(QStringLiteral("shown"), "public"), QStringLiteral("shown")},
        {[] {
             auto *data = new QMimeData;
             data->setImageData(QImage(4, 4, QImage::Format_RGB32));
             return data;
         }(),
         std::nullopt},
    };
    qint64 expected = start;
    for (const auto &c : cases) {
        clipboard->setMimeData(c.contents, QClipboard::Clipboard);
        EXPECT_EQ(pasteboard.changeCount(), ++expected);
        EXPECT_EQ(pasteboard.stringForType(PasteboardType::plainText), c.read);
    }

    // The mouse selection is not the clipboard.
    clipboard->setText(QStringLiteral("selected"), QClipboard::Selection);
    EXPECT_EQ(pasteboard.changeCount(), expected);

    EXPECT_TRUE(pasteboard.writeString(QStringLiteral("whole note")));
    EXPECT_EQ(pasteboard.stringForType(PasteboardType::plainText), QStringLiteral("whole note"));
    EXPECT_EQ(pasteboard.changeCount(), expected + 1);
}

} // namespace
