// Line numbers in a narrow column left of the note's text: logical lines, only what is visible.
#pragma once

#include "platform/text/view/RulerView.h"
#include "platform/text/view/TextViewContainer.h"

#include <QMetaObject>
#include <QPointer>

class NoteTextStorage;
class TextEdit;

// A line gets its number on its first screen row only; a note ending with a line break numbers
// its empty last line, and an empty note shows "1". Lines come from the storage's own line index.
// The ruler widens when the numbers of the lines shown so far need more digits (an edit forgets
// the lines from the one before it on), on the next turn of the main queue, never while drawing.
class NoteLineNumberRuler final : public RulerView {
    Q_OBJECT

public:
    static constexpr qreal minimumThickness = 28;
    static constexpr qreal widthMargin = 14;
    static constexpr int labelSize = 10; // pixels

    // The text view must be the scroll view's; the storage must outlive the ruler.
    NoteLineNumberRuler(TextViewContainer *container, TextView *textView, NoteTextStorage &storage);
    ~NoteLineNumberRuler() override;
    Q_DISABLE_COPY_MOVE(NoteLineNumberRuler)

    bool isWidthUpdatePending() const { return m_widthUpdatePending; }
    // The thickness labels of that many digits need.
    static qreal thicknessForDigits(int digits);
    static QFont labelFont();

    // What the last drawing pass numbered, top to bottom: (number, ruler y of its centre).
    struct DrawnLabel {
        qsizetype number = 0;
        qreal centerY = 0;
    };
    const QList<DrawnLabel> &drawnLabels() const { return m_drawn; }

protected:
    void drawHashMarksAndLabelsInRect(QPainter &painter, const QRectF &rect) override;

private:
    void storageEdited(const TextEdit &edit);
    void drawLabel(QPainter &painter, qsizetype number, qreal containerMiddleY);

    QPointer<TextView> m_textView;
    NoteTextStorage &m_storage;
    qsizetype m_linesSeen = 1; // lines down to the end of what was shown, for the width
    QMetaObject::Connection m_editObserver;
    bool m_widthUpdatePending = false;
    QList<DrawnLabel> m_drawn;
};
