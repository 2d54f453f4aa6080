// The note window's line clean-up commands: what they remove and the confirmation they show.
#include "app/NoteWindowController.h"
#include "app/QuilletDocumentController.h"
#include "document/LineCleanupKind.h"
#include "document/NoteDocument.h"
#include "document/NoteTextStorage.h"
#include "editor/CopyConfirmationView.h"
#include "editor/NoteEditorViewController.h"
#include "platform/core/Appearance.h"
#include "platform/core/UserDefaults.h"
#include "platform/documents/MessageBoxDocumentInteraction.h"
#include "preferences/AppearancePreferences.h"
#include "support/TestSupport.h"

#include <QLabel>
#include <QPixmap>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>

// Readable failures for texts; found by gtest through QString's namespace, so not in ours.
inline void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }

namespace {

// The colour of the icon where it is fully opaque.
std::optional<QColor> iconColor(const QLabel &icon) {
    // ARGB32 stores colours not multiplied by alpha, so an opaque pixel reads as the drawn colour.
    // Smoothed edges are partly transparent and are passed over. An icon without an opaque pixel
    // gives nullopt, which compares unequal to the expected green.
    const QImage image = icon.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) == 255) return QColor::fromRgb(image.pixel(x, y));
    return std::nullopt;
}

// Holds the services and the controller that a note window is built from. Members are built from
// top to bottom and destroyed in reverse, so `defaults` outlives the objects that were given it.
class NoteWindowCleanupTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The window reads the shared stores; keep them out of the real home folder.
        static const QString config = testsupport::makeTempDir();
        // The suite's set-up runs before the first fixture object is built, so the variable is in
        // place before `defaults` and `services` exist.
        qputenv("XDG_CONFIG_HOME", config.toUtf8());
    }
    // The test leaves an explicit mode behind; this puts it back to automatic even when an
    // assertion ended the test early.
    void TearDown() override { services.appearance.setMode(AppearanceMode::automatic); }

    UserDefaults defaults;
    AppServices services{defaults};
    MessageBoxDocumentInteraction interaction{defaults};
    QuilletDocumentController controller{interaction};
};

TEST_F(NoteWindowCleanupTest, ConfirmationSaysWhetherLinesWentWithTheGreenCheckOfTheAppearance) {
    for (AppearanceMode mode : {AppearanceMode::dark, AppearanceMode::light}) {
        services.appearance.setMode(mode);
        NoteDocument document;
        // Eight lines: a, two empty, b, two empty, b and a last a without a break. Removing empty
        // lines leaves "a\nb\nb\na". Removing duplicates then takes the second b with its break,
        // but only the content of the last a, which leaves "a\nb\n".
        document.textStorage()->replaceCharacters(TextRange{0, 0}, QStringLiteral("a\n\n\nb\n\n\nb\na"));
        NoteWindowController window(document, services, controller);
        window.showWindow();
        testsupport::spinEventLoop();
        // The expected colour is looked up for the same appearance that was set above, so the test
        // holds no colour values of its own.
        const QColor green =
            SemanticColors::forAppearance(mode == AppearanceMode::dark ? Appearance::dark : Appearance::light)
                .systemGreen;
        CopyConfirmationView &confirmation = *window.editor()->copyConfirmationView();

        const struct {
            LineCleanupKind kind;
            const char *message;
            const char *text;
        } steps[] = {
            // Four empty lines in two runs: the message counts nothing, so it cannot miscount.
            {LineCleanupKind::emptyLines, "Empty lines were removed", "a\nb\nb\na"},
            {LineCleanupKind::emptyLines, "No empty lines to remove", "a\nb\nb\na"},
            {LineCleanupKind::duplicateLines, "Duplicate lines were removed", "a\nb\n"},
            {LineCleanupKind::duplicateLines, "No duplicate lines to remove", "a\nb\n"},
        };
        // The steps share one document and each starts from the text the step before left, so
        // their order matters: the second step of a kind finds nothing to remove and must say so.
        for (const auto &step : steps) {
            window.removeLines(step.kind);
            const QString message = QString::fromLatin1(step.message);
            EXPECT_EQ(document.textStorage()->string(), QString::fromLatin1(step.text)) << step.message;
            EXPECT_TRUE(confirmation.isConfirmationVisible()) << step.message;
            EXPECT_EQ(confirmation.message(), message);
            EXPECT_EQ(confirmation.iconLabel()->accessibleName(), message);
            EXPECT_EQ(iconColor(*confirmation.iconLabel()), green) << step.message;
        }
    }
}

} // namespace
