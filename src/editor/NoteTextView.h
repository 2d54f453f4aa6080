// The note's text view: tells its owner when its colours change and puts a click below the text at the end.
#pragma once

#include "platform/text/view/TextView.h"

#include <functional>

class NoteTextView final : public TextView {
    Q_OBJECT

public:
    explicit NoteTextView(QWidget *parent = nullptr);

    // Called after the view's palette (its appearance) changed, whatever changed it.
    std::function<void()> effectiveAppearanceDidChange;

    // Whether a plain click at this viewport point means "after the last character": below a
    // final line break, or on a last line made only of spaces and tabs.
    bool clickTargetsEndOfText(const QPoint &viewportPoint);

protected:
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
};
