// QuickActionShortcutRecorder: keys are taken through the field's own focus while it records, so
// the application's shortcuts and the focus chain never see them.
#include "settings/QuickActionShortcutRecorder.h"

#include "preferences/ChromeFont.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

constexpr int fontSize = 11;
// The row view fixes its recorder at the same 22 pixels, so a change here needs one there too.
constexpr int fieldHeight = 22;

// Serves the functions outside the class and passes the class name as context, so their strings
// are looked up beside those of the widget itself.
QString tr(const char *text) { return QCoreApplication::translate("QuickActionShortcutRecorder", text); }

// Shared by displayText and sizeHint, so the field is measured with the prompt it will show.
QString recordingText() { return tr("Type Shortcut"); }

// Holding Ctrl and Shift and pressing M arrives as three key presses. The first two match here and
// are skipped, and only M, carrying both modifiers, is judged as a shortcut.
bool isModifierKey(int key) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock: return true;
    default: return false;
    }
}

// Presents the field to assistive tools as a button whose value is the shortcut and whose press
// action starts recording.
class RecorderAccessible final : public QAccessibleWidget {
public:
    explicit RecorderAccessible(QuickActionShortcutRecorder *recorder)
        : QAccessibleWidget(recorder, QAccessible::Button) {}
    QString text(QAccessible::Text t) const override {
        auto *recorder = static_cast<QuickActionShortcutRecorder *>(widget());
        // A fallback only: a name set by the owner, as the row view does, goes through the base
        // class.
        if (t == QAccessible::Name && recorder->accessibleName().isEmpty()) return tr("Quick Action Shortcut");
        if (t == QAccessible::Value) return recorder->accessibleValue();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString &name) override {
        // Goes through startRecording, so a disabled or hidden field refuses here just as it does
        // for a click.
        if (name == pressAction())
            static_cast<QuickActionShortcutRecorder *>(widget())->startRecording();
        else
            QAccessibleWidget::doAction(name);
    }
};

// Qt asks the installed factories in turn, and null passes the object on to the next. The cast is
// unchecked, so the string must stay equal to the class name.
QAccessibleInterface *accessibleFactory(const QString &className, QObject *object) {
    if (className == QLatin1String("QuickActionShortcutRecorder") && object && object->isWidgetType())
        return new RecorderAccessible(static_cast<QuickActionShortcutRecorder *>(object));
    return nullptr;
}

} // namespace

QuickActionShortcutRecorder::QuickActionShortcutRecorder(QWidget *parent) : QWidget(parent) {
    // A function-local static runs its initializer once, so the first recorder installs the
    // factory for all later ones.
    static const bool installed = [] {
        QAccessible::installFactory(&accessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
    setFont(ChromeFont::system(fontSize, QFont::Medium));
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// With the flag cleared, a late stopRecording returns at once and no recordingChanged leaves a
// field that is being destroyed.
QuickActionShortcutRecorder::~QuickActionShortcutRecorder() { m_recording = false; }

QString QuickActionShortcutRecorder::invalidKeyMessage(ShortcutDisplayStyle style) {
    return style == ShortcutDisplayStyle::symbolic ? tr("Press Command plus one letter, number, or punctuation key.")
                                                   : tr("Press Ctrl plus one letter, number, or punctuation key.");
}

QSize QuickActionShortcutRecorder::sizeHint() const {
    // Measured from the prompt and not from the current shortcut, so the field keeps its size when
    // the shortcut changes. A prompt 60 pixels wide gives 70, which is raised to 76; one of 80
    // gives 90.
    const int textWidth = static_cast<int>(std::ceil(fontMetrics().horizontalAdvance(recordingText())));
    return {std::max(textWidth + 10, 76), fieldHeight};
}

// The prompt hides the shortcut but does not clear it, so cancelling brings the old one back.
QString QuickActionShortcutRecorder::displayText() const {
    if (m_recording) return recordingText();
    return m_shortcut ? ShortcutDisplay::displayString(*m_shortcut) : tr("None");
}

QString QuickActionShortcutRecorder::accessibleValue() const {
    if (m_recording) return tr("Type a shortcut");
    return m_shortcut ? ShortcutDisplay::displayString(*m_shortcut) : tr("Unassigned");
}

// Bypasses the commit handler and emits nothing, so the owner can load a stored value without
// writing it back. A recording in progress goes on, with the prompt still shown.
void QuickActionShortcutRecorder::setShortcut(const std::optional<QuickActionShortcut> &shortcut) {
    m_shortcut = shortcut;
    updateDisplay();
}

void QuickActionShortcutRecorder::updateDisplay() {
    // The event is built only while an assistive tool is listening; the repaint is requested
    // either way.
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent change(this, accessibleValue());
        QAccessible::updateAccessibility(&change);
    }
    update();
}

bool QuickActionShortcutRecorder::startRecording() {
    if (!isEnabled() || m_recording || !isVisible()) return false;
    // Focus comes before the flag because the keys arrive through it. If another recorder had the
    // focus, losing it ends that recording first, so two fields do not record together.
    setFocus(Qt::OtherFocusReason);
    // Focus can be refused, and recording without it would wait for keys that never come.
    if (!hasFocus()) return false;
    // Set before the update and the signal, so whoever reacts to them already reads the new state.
    m_recording = true;
    updateDisplay();
    Q_EMIT recordingChanged(true);
    return true;
}

void QuickActionShortcutRecorder::stopRecording() {
    // Makes repeated calls harmless. A commit stops the recording and then clears the focus, whose
    // focus-out event calls this again, yet recordingChanged(false) is emitted once.
    if (!m_recording) return;
    m_recording = false;
    updateDisplay();
    Q_EMIT recordingChanged(false);
}

bool QuickActionShortcutRecorder::event(QEvent *event) {
    if (m_recording) {
        // While recording every key is a candidate: claim it before the application's shortcuts,
        // and take Tab before the focus chain does.
        if (event->type() == QEvent::ShortcutOverride) {
            // Accepting the override makes Qt deliver the key as an ordinary press instead of
            // triggering a matching shortcut, and that press then reaches the branch below.
            event->accept();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            keyPressEvent(static_cast<QKeyEvent *>(event));
            return true;
        }
    }
    return QWidget::event(event);
}

void QuickActionShortcutRecorder::mousePressEvent(QMouseEvent *event) {
    // A click on a field that is already recording changes nothing, since startRecording refuses.
    if (event->button() == Qt::LeftButton)
        startRecording();
    else
        QWidget::mousePressEvent(event);
}

void QuickActionShortcutRecorder::keyPressEvent(QKeyEvent *event) {
    if (m_recording) {
        handleRecordingKey(*event);
        // Accepted even when the key was ignored or rejected, so it does not travel on to the
        // parent widgets.
        event->accept();
        return;
    }
    // The number pad's Enter carries the keypad flag, which is masked out so that it counts as
    // plain. Shift+Space does not.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const bool starts =
        event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // When recording cannot start, the key goes to the base class like any other.
    if (plain && starts && startRecording()) return;
    QWidget::keyPressEvent(event);
}

// The order decides: modifiers are skipped, then the keys that remove or cancel are taken, and
// only the rest can become a shortcut. Delete, Backspace and Escape are tested without regard to
// modifiers, so Ctrl+Backspace removes the shortcut too.
void QuickActionShortcutRecorder::handleRecordingKey(const QKeyEvent &event) {
    // Pressing a modifier on its way to a shortcut is not a key of its own.
    if (isModifierKey(event.key())) return;
    if (event.key() == Qt::Key_Backspace || event.key() == Qt::Key_Delete) {
        commit(std::nullopt);
        return;
    }
    if (event.key() == Qt::Key_Escape) {
        stopRecording();
        return;
    }
    if (const std::optional<QuickActionShortcut> candidate = QuickActionShortcut::fromKeyEvent(event))
        commit(candidate);
    else
        reject(invalidKeyMessage());
}

// Gives the handler the last word before anything changes here. Without a handler, each candidate
// is accepted.
void QuickActionShortcutRecorder::commit(const std::optional<QuickActionShortcut> &candidate) {
    if (m_commitHandler) {
        if (const std::optional<QString> message = m_commitHandler(candidate)) {
            // Returns with the old shortcut kept and the recording still on, so the user can try
            // another key straight away.
            reject(*message);
            return;
        }
    }
    // Stored before the recording stops, because stopRecording announces and repaints the value it
    // finds.
    m_shortcut = candidate;
    stopRecording();
    clearFocus();
}

// Does not end the recording; it only sounds the beep and passes the message to the owner, which
// decides where to show it.
void QuickActionShortcutRecorder::reject(const QString &message) {
    QApplication::beep();
    if (m_invalidShortcutHandler) m_invalidShortcutHandler(message);
    update();
}

void QuickActionShortcutRecorder::focusOutEvent(QFocusEvent *event) {
    // Another field, another window or another program taking the keys ends the recording.
    stopRecording();
    QWidget::focusOutEvent(event);
}

// A hidden field cannot receive keys, so it must not come back still recording.
void QuickActionShortcutRecorder::hideEvent(QHideEvent *event) {
    stopRecording();
    QWidget::hideEvent(event);
}

void QuickActionShortcutRecorder::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath field;
    // The half-pixel inset centres the one-pixel border on whole pixels, which keeps it sharp
    // under antialiasing. A field of 76 by 22 is outlined from 0.5 to 75.5 across.
    field.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    painter.fillPath(field, palette().color(QPalette::Base));
    painter.strokePath(field, QPen(palette().color(QPalette::Mid), 1));
    if (m_recording) painter.strokePath(field, QPen(palette().color(QPalette::Highlight), 2));

    const QFontMetrics metrics = fontMetrics();
    const int textHeight = metrics.height();
    // The whole inner width: the rounded advance can be a little short of the text's real width,
    // which would elide text that fits.
    const QRect textRect(4, (height() - textHeight) / 2, std::max(width() - 8, 0), textHeight);
    // The prompt is drawn in full text colour, the resting value in the paler placeholder colour.
    painter.setPen(palette().color(m_recording ? QPalette::WindowText : QPalette::PlaceholderText));
    // A shortcut wider than the field ends in an ellipsis, since the field does not grow with it.
    painter.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine,
                     metrics.elidedText(displayText(), Qt::ElideRight, textRect.width()));
}
