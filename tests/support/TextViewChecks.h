// What "the text is shown" means for a text view, checked the same way by every test.
#pragma once

#include "platform/text/view/TextLayoutManager.h"
#include "platform/text/core/TextStorage.h"
#include "platform/text/view/TextView.h"

#include <QImage>
#include <gtest/gtest.h>

namespace testsupport {

// Painting the view leaves ink on its background, the storage and the layout keep their
// invariants, and the rows in view follow each other without gaps down to the end of the text.
inline void expectTextShown(TextView &view) {
    const QImage shot = view.viewport()->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    const QRgb background = view.textBackgroundColor().rgb();
    qsizetype ink = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if ((shot.pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF)) ++ink;
    if (TextStorage *storage = view.textStorage()) {
        EXPECT_EQ(storage->check(), QString());
        if (storage->length() > 0) {
            EXPECT_GT(ink, 0) << "nothing drawn";
        }
    }
    TextLayoutManager &layout = *view.layoutManager();
    EXPECT_EQ(layout.check(), QString());
    const QRectF visible = view.visibleRect().translated(-view.textContainerOrigin());
    const QList<LineFragment> rows = layout.lineFragmentsForRect(visible);
    if (!view.textStorage() || view.textStorage()->length() == 0) return;
    ASSERT_FALSE(rows.isEmpty()) << "no rows in view";
    EXPECT_LE(rows.first().rect.top(), std::max<qreal>(visible.top(), 0) + 0.5);
    for (qsizetype i = 1; i < rows.size(); ++i)
        EXPECT_NEAR(rows[i].rect.top(), rows[i - 1].rect.bottom(), 0.5) << "gap above row " << i;
    const qreal bottom = std::min(visible.bottom(), layout.usedHeight());
    EXPECT_GE(rows.last().rect.bottom(), bottom - 0.5) << "rows end above the visible text";
}

// The caret (or the end of the selection) is inside the visible part of the view.
inline void expectCaretVisible(TextView &view) {
    const QRectF caret = view.caretRectInView(view.caretOffset());
    EXPECT_TRUE(view.visibleRect().contains(caret.center()))
        << "caret at y " << caret.center().y() << " outside " << view.visibleRect().top() << "…"
        << view.visibleRect().bottom();
}

} // namespace testsupport
