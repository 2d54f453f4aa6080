// SystemPasteboard: the change count follows the clipboard, and only real text is read from it.
#include "platform/core/SystemPasteboard.h"

#include "platform/core/ClipboardOwnership.h"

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

// Two copies in quick succession: at the first one's notice the second may already own the
// clipboard, and a read then gets the second copy's text, which its own notice brings again.
TEST(SystemPasteboard, CopiesInQuickSuccessionAreReadOnceEach) {
    struct FakeOwnership : ClipboardOwnership {
        std::optional<quint32> notifiedOwner() const override { return notified; }
        std::optional<quint32> currentOwner() const override { return current; }
        std::optional<quint32> notified, current;
    };
    auto owned = std::make_unique<FakeOwnership>();
    FakeOwnership &owners = *owned;
    QClipboard *clipboard = QGuiApplication::clipboard();
    SystemPasteboard pasteboard(clipboard, nullptr, std::move(owned));
    ASSERT_FALSE(clipboard->ownsClipboard()) << "needs a platform that keeps copies elsewhere";

    // Each step: the owner the newest notice named, the owner at the read, the clipboard's text.
    const struct {
        quint32 notified, current;
        const char *text;
        std::optional<QString> read;
    } steps[] = {
        {1, 1, "alone", QStringLiteral("alone")},
        {1, 1, "alone", QStringLiteral("alone")}, // a repeat still counts
        {2, 3, "second", QStringLiteral("second")}, // copy 3 owns it already at copy 2's notice
        {3, 3, "second", std::nullopt},             // so its own notice brings nothing new
        {4, 5, "fourth", QStringLiteral("fourth")}, // 5 took over only after the read ended
        {5, 5, "fifth", QStringLiteral("fifth")},   // and its different text still counts
        {6, 6, "fifth", QStringLiteral("fifth")},   // same text, no race: a repeat
    };
    for (const auto &step : steps) {
        owners.notified = step.notified;
        owners.current = step.current;
        auto *data = new QMimeData;
        data->setText(QString::fromUtf8(step.text));
        clipboard->setMimeData(data, QClipboard::Clipboard);
        EXPECT_EQ(pasteboard.stringForType(PasteboardType::plainText), step.read) << step.notified;
    }
}

} // namespace
