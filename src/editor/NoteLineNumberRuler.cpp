// NoteLineNumberRuler: numbering the visible first rows of lines, and growing with the digits.
#include "editor/NoteLineNumberRuler.h"

#include "document/NoteTextStorage.h"
#include "platform/core/Appearance.h"
#include "platform/core/MainQueue.h"
#include "platform/text/view/TextLayoutManager.h"
#include "platform/text/view/TextView.h"
#include "preferences/ChromeFont.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace {

// Paints the numbers of the lines that begin in view and, from the same pass, works out how wide
// the column must be. A paint asks the layout manager for the visible rows and the storage for the
// line starts, then places the labels in ruler coordinates. m_linesSeen carries the line count
// reached so far from one paint to the next, so scrolling back up does not narrow the column,
// while an edit can lower it. A new width is handed to the main queue, whose job sets it and
// repaints.
int digitCount(qsizetype number) {
    int digits = 1;
    for (; number >= 10; number /= 10) ++digits;
    return digits;
}

} // namespace

NoteLineNumberRuler::NoteLineNumberRuler(TextViewContainer *container, TextView *textView, NoteTextStorage &storage)
    : RulerView(container), m_textView(textView), m_storage(storage) {
    Q_ASSERT(textView && textView == clientView());
    setRuleThickness(minimumThickness);
    setFocusPolicy(Qt::NoFocus);
    m_editObserver = connect(&storage, &TextStorage::didProcessEditing, this, &NoteLineNumberRuler::storageEdited);
}

// Disconnecting here ends the calls to storageEdited() before the ruler's members are destroyed;
// QObject's own cleanup would come after that.
NoteLineNumberRuler::~NoteLineNumberRuler() { disconnect(m_editObserver); }

QFont NoteLineNumberRuler::labelFont() {
    // Common desktop fonts draw digits at one width, so the column does not wobble.
    return ChromeFont::system(labelSize);
}

qreal NoteLineNumberRuler::thicknessForDigits(int digits) {
    const qreal width = QFontMetricsF(labelFont()).horizontalAdvance(QString(digits, u'0'));
    // If three digits measure 18.2, the result is 19 + 14 = 33; one digit measuring 6.1 gives 7 +
    // 14 = 21, which is raised to the minimum of 28.
    return std::max(minimumThickness, std::ceil(width) + widthMargin);
}

void NoteLineNumberRuler::storageEdited(const TextEdit &edit) {
    // The lines before the edit are as they were; the count of the ones after is found again.
    if (edit.changedCharacters()) {
        // Steps back one character because an edit can split or join a CR LF pair at its start.
        // With 120 lines seen and that character on line index 9, the count falls to 10, and the
        // next paint raises it again as far as the view reaches.
        const qsizetype before = std::max<qsizetype>(edit.range.location - 1, 0);
        m_linesSeen = std::min(m_linesSeen, m_storage.lineForOffset(before) + 1);
    }
    update();
}

void NoteLineNumberRuler::drawHashMarksAndLabelsInRect(QPainter &painter, const QRectF &rect) {
    // Cleared before the early returns, so drawnLabels() is empty after a pass that could not
    // draw.
    m_drawn.clear();
    TextView *view = m_textView;
    if (!view || !view->layoutManager()) return;
    const QRectF area = rect.intersected(QRectF(this->rect()));
    if (area.isEmpty()) return;

    const SemanticColors colors = SemanticColors::forAppearance(AppearancePalette::appearanceOf(palette()));
    painter.save();
    painter.setClipRect(area);
    painter.fillRect(area, colors.textBackground);
    painter.fillRect(QRectF(width() - 1, area.top(), 1, area.height()), colors.separator);
    painter.setFont(labelFont());
    painter.setPen(colors.secondaryLabel);

    TextLayoutManager &layout = *view->layoutManager();
    // Moves the visible rectangle into container coordinates, the ones the fragments use;
    // drawLabel() adds the origin back.
    const QRectF visible = view->visibleRect().translated(-view->textContainerOrigin());
    const TextRange characters = layout.characterRangeForRect(visible);
    m_linesSeen = std::max(m_linesSeen, m_storage.lineForOffset(characters.end()) + 1);
    qsizetype highest = 1;

    layout.enumerateLineFragments(visible, [&](const LineFragment &fragment) {
        // Rows that continue a wrapped line start elsewhere than a line start: no number.
        const qsizetype first = fragment.characterRange.location;
        const qsizetype line = m_storage.lineForOffset(first);
        // A line starting at 40 may wrap into rows at 40 and 75. Both offsets map to the same
        // line, but only 40 equals its start, so the second row stays blank.
        if (m_storage.lineStart(line) == first && fragment.rect.intersects(visible)) {
            highest = std::max(highest, line + 1);
            drawLabel(painter, line + 1, fragment.rect.center().y());
        }
        return true;
    });

    const qsizetype length = m_storage.length();
    const qsizetype lineCount = m_storage.lineCount();
    if (length > 0 && characters.end() == length && m_storage.lineStart(lineCount - 1) == length) {
        // The text ends with a line break: its empty last line has a number too.
        QRectF extra = layout.extraLineFragmentRect();
        if (!extra.isNull()) {
            // QRectF::intersects() is false for a rectangle without width, so the empty row is
            // given at least 1.
            extra.setWidth(std::max<qreal>(extra.width(), 1));
            if (extra.intersects(visible)) {
                const qsizetype number = lineCount;
                highest = std::max(highest, number);
                drawLabel(painter, number, extra.center().y());
            }
        }
    }
    // An empty text has no character to give a row its position, so a row of the default height
    // stands in for it.
    if (length == 0) {
        const QRectF only(0, 0, 1, layout.defaultLineHeight());
        if (only.intersects(visible)) drawLabel(painter, 1, only.center().y());
    }

    const int digits = std::max(digitCount(highest), digitCount(m_linesSeen));
    const qreal needed = thicknessForDigits(digits);
    // The flag keeps further paints from queuing a second job. If the need changes meanwhile, the
    // repaint after the job compares again and queues another.
    if (needed != ruleThickness() && !m_widthUpdatePending) {
        // Changing the thickness re-tiles the text view: never from inside a paint.
        m_widthUpdatePending = true;
        QPointer<NoteLineNumberRuler> self(this);
        MainQueue::async([self, needed] {
            if (!self) return;
            self->m_widthUpdatePending = false;
            self->setRuleThickness(needed);
            self->update();
        });
    }
    painter.restore();
}

// Expects the painter's font to be set and m_textView to be non-null, as the drawing pass has
// ensured.
void NoteLineNumberRuler::drawLabel(QPainter &painter, qsizetype number, qreal containerMiddleY) {
    const QPointF origin = m_textView->textContainerOrigin();
    const qreal centerY = convertFromClientView(QPointF(origin.x(), origin.y() + containerMiddleY)).y();
    const qreal height = QFontMetricsF(painter.font()).height();
    painter.drawText(QRectF(0, centerY - height / 2, width(), height), Qt::AlignHCenter | Qt::AlignVCenter,
                     QString::number(number));
    m_drawn.append({number, centerY});
}
