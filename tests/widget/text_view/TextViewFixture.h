// A shown text view over a storage, with helpers to type, click and read back.
#pragma once

#include "platform/core/UndoManager.h"
#include "platform/text/core/TextStorage.h"
#include "platform/text/view/TextView.h"
#include "platform/text/view/TextViewDelegate.h"

#include "support/TestSupport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QScrollBar>
#include <QTest>

// Builds a shown view over a storage and a delegate that writes down what it is asked. Tests act
// through real key presses or view calls, then read the text, the recorded requests and the number
// of edits. The delegate allows changes until a test sets allow to false, and it records a request
// before answering, so refused ones are listed too.
struct RecordingDelegate : TextViewDelegate {
    bool allow = true;
    QList<QList<TextRange>> ranges;
    QList<QStringList> strings;
    int menuCalls = 0;
    qsizetype menuIndex = -1;
    QStringList menuItems;

    bool textViewShouldChangeTextInRanges(TextView *, const QList<TextRange> &r, const QStringList &s) override {
        ranges.append(r);
        strings.append(s);
        return allow;
    }
    QMenu *textViewMenuForEvent(TextView *, QMenu *menu, QContextMenuEvent *, qsizetype index) override {
        ++menuCalls;
        menuIndex = index;
        // The titles are copied during the call, so tests can look at them without keeping the
        // menu.
        for (QAction *action : menu->actions()) menuItems.append(action->text());
        return nullptr;
    }
};

struct ViewFixture {
    TextStorage storage;
    TextView view;
    RecordingDelegate delegate;
    int edits = 0;

    explicit ViewFixture(const QString &text = QString(), QSize size = QSize(400, 300)) {
        storage.replaceCharacters({0, 0}, text);
        view.setTextStorage(&storage);
        view.setDelegate(&delegate);
        view.resize(size);
        view.show();
        // Connected after the text is in place, so edits starts from 0 for the test's own changes.
        // Changes of attributes alone are not counted.
        QObject::connect(&storage, &TextStorage::didProcessEditing, &view, [this](const TextEdit &edit) {
            if (edit.changedCharacters()) ++edits;
        });
    }

    QString text() const { return storage.string(); }
    void select(qsizetype anchor, qsizetype caret) {
        // A range cannot say at which end the caret is. For select(5, 2) the code below goes back
        // to {5, 0} and presses Shift+Left three times, which leaves the caret at 2.
        view.setSelectedRange({std::min(anchor, caret), std::abs(caret - anchor)});
        if (caret < anchor) {
            // Put the caret first by extending backwards from the anchor.
            view.setSelectedRange({anchor, 0});
            for (qsizetype i = anchor; i > caret; --i) QTest::keyClick(&view, Qt::Key_Left, Qt::ShiftModifier);
        }
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(&view, key, modifiers); }
    void type(const QString &text) { QTest::keyClicks(&view, text); }
    // Closes the undo group of the current event, as the next turn of the event loop does.
    void nextEvent() { testsupport::spinEventLoop(); }
    // Asks the view on each call, so after setUndoManager it returns the new manager.
    UndoManager &undo() { return *view.undoManager(); }
    QPoint pointAt(qsizetype offset) {
        const QRectF caret = view.caretRectInView(offset);
        // One pixel to the right of the caret lands on the character after the offset. The top of
        // the visible part is subtracted because mouse events use viewport coordinates.
        return QPoint(int(caret.left()) + 1, int(caret.center().y() - view.visibleRect().top()));
    }
};
