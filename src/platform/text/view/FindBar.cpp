// Find bar widgets and their wiring to the text view's find actions.
#include "platform/text/view/FindBar.h"

#include "platform/text/core/TextFinder.h"
#include "platform/text/core/TextStorage.h"
#include "platform/text/view/TextView.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

// Wires a search field, two step buttons and a status label to a text view. Typing stores the
// shared find string and selects the first match from m_origin, which activate() takes from the
// view's selection; the buttons and Return hand the step to the view instead. Done and Escape just
// emit doneRequested, leaving it to the receiver to close the bar. The view is held by a QPointer
// that turns null when the view is destroyed, so it is tested before use.
FindBar::FindBar(TextView *client, QWidget *parent) : QWidget(parent), m_client(client) {
    setAccessibleName(tr("Find"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(4);
    m_field = new QLineEdit(this);
    m_field->setPlaceholderText(tr("Find"));
    m_field->setAccessibleName(tr("Find"));
    m_field->setClearButtonEnabled(true);
    m_field->installEventFilter(this);
    m_previous = new QToolButton(this);
    m_previous->setArrowType(Qt::LeftArrow);
    m_previous->setToolTip(tr("Find Previous"));
    m_previous->setAccessibleName(tr("Find Previous"));
    m_next = new QToolButton(this);
    m_next->setArrowType(Qt::RightArrow);
    m_next->setToolTip(tr("Find Next"));
    m_next->setAccessibleName(tr("Find Next"));
    m_status = new QLabel(this);
    auto *done = new QPushButton(tr("Done"), this);
    // In a dialog an auto-default button could be pressed by Return, which here means the next
    // match.
    done->setAutoDefault(false);
    layout->addWidget(m_field, 1);
    layout->addWidget(m_previous);
    layout->addWidget(m_next);
    layout->addWidget(m_status);
    layout->addWidget(done);

    // textEdited is emitted for the user's edits but not for setText(), so loading the field in
    // activate() or findStringChanged() starts no search.
    connect(m_field, &QLineEdit::textEdited, this, &FindBar::searchAsTyped);
    connect(m_previous, &QToolButton::clicked, this, [this] {
        if (m_client) m_client->performFindPanelAction(TextView::FindAction::PreviousMatch);
    });
    connect(m_next, &QToolButton::clicked, this, [this] {
        if (m_client) m_client->performFindPanelAction(TextView::FindAction::NextMatch);
    });
    connect(done, &QPushButton::clicked, this, &FindBar::doneRequested);
}

void FindBar::setNotFound(bool notFound) {
    m_notFound = notFound;
    m_status->setText(notFound ? tr("Not found") : QString());
}

void FindBar::activate() {
    m_field->setText(TextFinder::findString());
    setNotFound(false);
    if (m_client) m_origin = m_client->selectedRange().location;
    show();
    m_field->selectAll();
    m_field->setFocus(Qt::ShortcutFocusReason);
}

void FindBar::findStringChanged() {
    m_field->setText(TextFinder::findString());
    setNotFound(false);
}

void FindBar::searchAsTyped(const QString &text) {
    // Stored before the checks, so the shared string follows the field even with no view or an
    // empty field.
    TextFinder::setFindString(text);
    if (!m_client || !m_client->textStorage() || text.isEmpty()) {
        setNotFound(false);
        return;
    }
    // Starts from m_origin rather than the last match. With "cap" at 12, "cat" at 20 and origin
    // 10, typing "ca" selects 12, "cat" moves to 20, and deleting the "t" goes back to 12.
    const auto match = TextFinder::find(*m_client->textStorage(), text, m_origin, TextFinder::Direction::Forward);
    setNotFound(!match);
    // Without a match the view keeps its selection and scroll position.
    if (!match) return;
    m_client->setSelectedRange(*match);
    m_client->scrollRangeToVisible(*match);
}

bool FindBar::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && m_client) {
            const bool backwards = key->modifiers() & Qt::ShiftModifier;
            m_client->performFindPanelAction(backwards ? TextView::FindAction::PreviousMatch
                                                       : TextView::FindAction::NextMatch);
            // Returning true keeps the key from the line edit. Once the view is gone, Return falls
            // through to it.
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            Q_EMIT doneRequested();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FindBar::keyPressEvent(QKeyEvent *event) {
    // Catches Escape when a child other than the field has the focus and leaves the key unhandled.
    if (event->key() == Qt::Key_Escape) {
        Q_EMIT doneRequested();
        return;
    }
    QWidget::keyPressEvent(event);
}
