// A note document with its editor shown in a window, over in-memory preferences.
#pragma once

#include "document/NoteDocument.h"
#include "document/NoteTextStorage.h"
#include "editor/DocumentStatisticsStatusView.h"
#include "editor/NoteEditorViewController.h"
#include "editor/NoteTextView.h"
#include "editor/StatisticsScheduler.h"
#include "platform/core/Localization.h"
#include "platform/core/UserDefaults.h"
#include "preferences/AppearancePreferences.h"
#include "preferences/DocumentStatisticsPreferences.h"
#include "preferences/EditorFontPreferences.h"

#include "support/TestSupport.h"

#include <QTest>
#include <gtest/gtest.h>
#include <ostream>

// Readable failures for texts.
inline void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }

// Tests that need the widget call load() first, then act through textView(), storage() or the
// controller. After a change that affects the counts, settle() has to run before statusText() is
// compared.
class EditorFixture : public ::testing::Test {
public:
    static StatisticsMetrics allMetrics() {
        return StatisticsMetric::words | StatisticsMetric::characters | StatisticsMetric::lines;
    }

protected:
    static void SetUpTestSuite() { Localization::install(QLocale(QLocale::English)); }

    // Fixes metrics, line numbers and appearance, so expected status texts and colours don't rest
    // on defaults. A derived SetUp() has to call this one.
    void SetUp() override {
        statisticsPreferences.setMetrics(allMetrics());
        statisticsPreferences.setShowsLineNumbers(false);
        appearancePreferences.setMode(AppearanceMode::light);
    }

    // Puts the text in the note (no undo step), then builds and shows the editor.
    void load(const QString &text, QSize size = QSize(480, 320)) {
        // Inserts at offset 0 and replaces nothing: text already in the note stays after the new
        // text, and an empty string changes nothing.
        document.textStorage()->replaceCharacters(TextRange{0, 0}, text);
        view = controller.view();
        view->resize(size);
        view->show();
        testsupport::spinEventLoop();
        settle();
    }
    // Lets preference notifications arrive and every requested count finish.
    void settle() {
        testsupport::spinEventLoop();
        StatisticsScheduler &scheduler = StatisticsScheduler::shared();
        // A failed ASSERT leaves settle() but not its caller, so after a timeout the test runs on,
        // marked as failed.
        ASSERT_TRUE(testsupport::runUntil([&] { return !scheduler.isCounting() && scheduler.pendingCount() == 0; }));
        testsupport::spinEventLoop();
    }
    NoteTextView &textView() { return *controller.textView(); }
    NoteTextStorage &storage() { return *document.textStorage(); }
    QString statusText() {
        DocumentStatisticsStatusView *bar = controller.statisticsStatusView();
        return bar ? bar->text() : QString();
    }
    QString selectedText() { return textView().selectedText(); }

    // Order matters: the preferences are built on defaults, and the controller on the document and
    // preferences. Destruction runs in reverse, so the controller goes first.
    UserDefaults defaults;
    AppearancePreferences appearancePreferences{defaults};
    EditorFontPreferences fontPreferences{defaults};
    DocumentStatisticsPreferences statisticsPreferences{defaults};
    NoteDocument document;
    NoteEditorViewController controller{document, appearancePreferences, fontPreferences, statisticsPreferences};
    QWidget *view = nullptr;
};

inline QString numberedLines(int count) {
    QString text;
    for (int i = 1; i <= count; ++i) text += QStringLiteral("line %1\n").arg(i);
    return text;
}
