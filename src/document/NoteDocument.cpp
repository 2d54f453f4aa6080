// Reading and writing a note, its window controller, and the undo rules of its edits.
#include "document/NoteDocument.h"

#include "document/LineRemoval.h"
#include "document/NoteFileFormat.h"
#include "document/NoteTextStorage.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/UndoGroup.h"
#include "platform/core/UndoManager.h"
#include "platform/core/UndoRegistrationPause.h"
#include "platform/memory/HugePages.h"
#include "platform/text/core/TextEditingSession.h"

#include <QScopeGuard>
#include <QStringEncoder>

#include <algorithm>

namespace {

NoteDocument::WindowControllerFactory &windowControllerFactory() {
    static NoteDocument::WindowControllerFactory factory;
    return factory;
}

} // namespace

void NoteDocument::setWindowControllerFactory(WindowControllerFactory factory) {
    windowControllerFactory() = std::move(factory);
}

NoteDocument::NoteDocument() : m_textStorage(std::make_unique<NoteTextStorage>()) {
    setHasUndoManager(true);
    if (UndoManager *undo = observedUndoManager()) undo->setLevelsOfUndo(defaultUndoLevels);
    connect(this, &Document::fileUrlChanged, this,
            [this] { NotificationCenter::defaultCenter().post(presentationDidChangeNotification(), this); });
    // Edits made in the text view (typing, its undo and redo) mark the note edited: through their
    // undo steps, or by themselves when no step records them.
    connect(m_textStorage.get(), &TextStorage::didProcessEditing, this, [this](const TextEdit &edit) {
        if (m_ownEdits == 0 && edit.changedCharacters()) updateChangeCountAfterEdit();
    });
}

NoteDocument::~NoteDocument() {
    // The window goes first: its editor still refers to the storage.
    m_windowController.reset();
}

// --- Document

bool NoteDocument::readFromData(const QByteArray &data, const QString &, Error *error) {
    const std::optional<QString> text = NoteFileFormat::decode(data, error);
    if (!text) return false;
    ++m_ownEdits;
    {
        const UndoRegistrationPause pause(observedUndoManager());
        const TextEditingSession session(*m_textStorage);
        m_textStorage->replaceCharacters(TextRange{0, m_textStorage->length()}, *text);
    }
    --m_ownEdits;
    adjustUndoLevels(m_textStorage->length() > largeTextLimit);
    return true;
}

std::optional<QByteArray> NoteDocument::dataOfType(const QString &type, Error *error) const {
    return dataProducerOfType(type)(error);
}

Document::DataProducer NoteDocument::dataProducerOfType(const QString &) const {
    return [snapshot = m_textStorage->snapshot()](Error *error) -> std::optional<QByteArray> {
        // Piece by piece, without joining the text first; the encoder carries a surrogate pair
        // split between pieces.
        // Straight into one buffer with room for the worst case (three bytes per UTF-16 unit);
        // what stays unused is never touched, so it costs address space only.
        QStringEncoder encoder(QStringConverter::Utf8);
        QByteArray bytes(snapshot.length() * 3, Qt::Uninitialized);
        HugePages::advise(bytes.constData(), bytes.size());
        char *out = bytes.data();
        for (const TextSnapshot::Piece &piece : snapshot.pieces())
            out = encoder.appendToBuffer(out, QStringView(piece.chunk).sliced(piece.offset, piece.length));
        bytes.truncate(out - bytes.constData());
        const auto &pieces = snapshot.pieces();
        // A high surrogate at the very end is still waiting in the encoder for its pair.
        const bool endsInHalfPair =
            !pieces.empty() &&
            pieces.back().chunk.at(pieces.back().offset + pieces.back().length - 1).isHighSurrogate();
        if (!encoder.hasError() && !endsInHalfPair) return bytes;
        // The plain encoder names the fault.
        QString scratch;
        return NoteFileFormat::encode(snapshot.view(scratch), error);
    };
}

void NoteDocument::makeWindowControllers() {
    if (m_windowController) return;
    const WindowControllerFactory &factory = windowControllerFactory();
    if (!factory) return;
    m_windowController = factory(*this);
    if (m_windowController) NotificationCenter::defaultCenter().post(presentationDidChangeNotification(), this);
}

void NoteDocument::showWindows() {
    if (m_windowController) m_windowController->showWindow();
}

QList<QWidget *> NoteDocument::windows() const {
    if (!m_windowController) return {};
    if (QWidget *window = m_windowController->window()) return {window};
    return {};
}

void NoteDocument::close() {
    if (m_closed) return;
    m_closed = true;
    const void *sender = this;
    Document::close();
    NotificationCenter::defaultCenter().post(presentationDidChangeNotification(), sender);
}

// --- Closing

void NoteDocument::prepareToClose() {
    if (fileUrl().isEmpty() && m_textStorage->length() == 0) updateChangeCount(ChangeKind::Cleared);
}

// --- Undo bookkeeping

UndoManager *NoteDocument::observedUndoManager() {
    UndoManager *undo = undoManager();
    if (undo && undo != m_observedUndoManager) {
        // Watched from the first use, also after the document was given a new manager.
        m_observedUndoManager = undo;
        connect(undo, &UndoManager::willCloseUndoGroup, this, &NoteDocument::undoGroupWillClose);
    }
    return undo;
}

void NoteDocument::undoGroupWillClose() {
    // Emitted before the level drops: level 1 means the outermost group, the event's step.
    if (m_observedUndoManager && m_observedUndoManager->groupingLevel() == 1) m_eventGroupContainsCommand = false;
}

void NoteDocument::adjustUndoLevels(bool large) {
    UndoManager *undo = observedUndoManager();
    if (!undo || undo->isUndoing() || undo->isRedoing() || !undo->isUndoRegistrationEnabled()) return;
    const int levels = large ? largeTextUndoLevels : defaultUndoLevels;
    if (undo->levelsOfUndo() != levels) undo->setLevelsOfUndo(levels);
}

void NoteDocument::updateChangeCountAfterEdit() {
    // An edit that registers its undo (or replays one) is counted with its step, once per step
    // however many edits it holds; only an edit no step records counts by itself.
    const UndoManager *undo = undoManager();
    if (undo && (undo->isUndoing() || undo->isRedoing() || undo->isUndoRegistrationEnabled())) return;
    updateChangeCount(ChangeKind::Done);
}

void NoteDocument::prepareForTextChange(qsizetype replacedLength, qsizetype insertedLength) {
    if (replacedLength <= 0 && insertedLength <= 0) return;
    UndoManager *undo = observedUndoManager();
    if (m_eventGroupContainsCommand && undo && undo->groupsByEvent() && undo->groupingLevel() == 1 &&
        undo->isUndoRegistrationEnabled() && !undo->isUndoing() && !undo->isRedoing()) {
        // The programmatic edit keeps its step; the user's edit starts the next one. Closing the
        // group clears the flag through undoGroupWillClose().
        undo->endUndoGrouping();
        undo->beginUndoGrouping();
    }
    const qsizetype length = m_textStorage->length();
    const qsizetype measure =
        std::max({length, length - replacedLength + insertedLength, replacedLength + insertedLength});
    adjustUndoLevels(measure > largeTextLimit);
}

void NoteDocument::performAsOwnUndoStep(const std::function<void()> &edit) {
    UndoManager *undo = observedUndoManager();
    if (!undo || !undo->isUndoRegistrationEnabled() || undo->isUndoing() || undo->isRedoing()) {
        edit();
        return;
    }
    if (undo->groupsByEvent() && undo->groupingLevel() == 1) {
        // Close whatever the event has collected so far (typing) and give the edit a group of
        // its own; typing later in the same event is split off again by prepareForTextChange.
        undo->endUndoGrouping();
        undo->beginUndoGrouping();
        m_eventGroupContainsCommand = true;
        edit();
    } else if (undo->groupingLevel() != 0) {
        edit();
    } else {
        // A group of its own, closed here rather than at the end of the event; grouping by event
        // comes back after the group has closed.
        const auto restore = qScopeGuard([undo, on = undo->groupsByEvent()] { undo->setGroupsByEvent(on); });
        undo->setGroupsByEvent(false);
        const UndoGroup group(undo);
        edit();
    }
}

// --- Programmatic edits

std::optional<TextRange> NoteDocument::appendAutoPasteText(const QString &text, const QString &separator) {
    const qsizetype location = m_textStorage->length();
    const QString piece = location > 0 ? separator + text : text;
    if (piece.isEmpty()) return std::nullopt;
    const qsizetype count = piece.size();
    adjustUndoLevels(location + count > largeTextLimit);
    performAsOwnUndoStep([&] { replaceText({location, 0}, AttributedString(piece), tr("Auto Paste")); });
    return TextRange{location, count};
}

void NoteDocument::replaceText(TextRange range, const AttributedString &string, const QString &actionName) {
    if (!range.isWithin(m_textStorage->length())) return;
    const AttributedString previous = m_textStorage->attributedSubstring(range);
    // Refused (attribute runs outside the string): nothing changed, so nothing to record.
    ++m_ownEdits;
    const bool replaced = m_textStorage->replaceCharacters(range, string);
    --m_ownEdits;
    if (!replaced) return;
    updateChangeCountAfterEdit();
    if (UndoManager *undo = observedUndoManager()) {
        const TextRange inserted{range.location, string.length()};
        undo->registerUndo(this,
                           [this, inserted, previous, actionName] { replaceText(inserted, previous, actionName); });
        undo->setActionName(actionName);
    }
}

QList<TextRange> NoteDocument::removeLines(LineCleanupKind kind, const QList<TextRange> &selectedRanges,
                                           const std::function<void()> &breakUndoCoalescing) {
    const qsizetype length = m_textStorage->length();
    const QList<TextRange> ranges = LineRemoval::rangesToRemove(m_textStorage->string(), kind, selectedRanges);
    if (ranges.isEmpty()) return {};
    if (breakUndoCoalescing) breakUndoCoalescing();
    adjustUndoLevels(length > largeTextLimit);
    const QString actionName = LineRemoval::actionName(kind);
    performAsOwnUndoStep([&] { applyLineRemoval(ranges, actionName); });
    return ranges;
}

void NoteDocument::applyLineRemoval(const QList<TextRange> &ranges, const QString &actionName) {
    // A redo can only meet ranges that no longer fit if the text was replaced behind the
    // history's back; then it changes nothing rather than removing the wrong characters.
    const qsizetype length = m_textStorage->length();
    if (!std::all_of(ranges.begin(), ranges.end(), [length](const TextRange &range) { return range.isWithin(length); }))
        return;
    UndoManager *undo = observedUndoManager();
    if (undo && undo->isUndoRegistrationEnabled()) {
        QList<AttributedString> texts;
        texts.reserve(ranges.size());
        for (const TextRange &range : ranges) texts.append(m_textStorage->attributedSubstring(range));
        undo->registerUndo(this, [this, ranges, texts, actionName] { restoreRemovedLines(ranges, texts, actionName); });
        undo->setActionName(actionName);
    }
    // Last to first, so the ranges still ahead keep their coordinates.
    ++m_ownEdits;
    {
        const TextEditingSession session(*m_textStorage);
        for (auto range = ranges.crbegin(); range != ranges.crend(); ++range)
            m_textStorage->replaceCharacters(*range, QStringView());
    }
    --m_ownEdits;
    updateChangeCountAfterEdit();
}

void NoteDocument::restoreRemovedLines(const QList<TextRange> &ranges, const QList<AttributedString> &texts,
                                       const QString &actionName) {
    // First to last: each insertion puts back the coordinates the next one expects.
    ++m_ownEdits;
    {
        const TextEditingSession session(*m_textStorage);
        for (qsizetype i = 0; i < ranges.size() && i < texts.size(); ++i)
            m_textStorage->replaceCharacters(TextRange{ranges[i].location, 0}, texts[i]);
    }
    --m_ownEdits;
    if (UndoManager *undo = observedUndoManager()) {
        undo->registerUndo(this, [this, ranges, actionName] { applyLineRemoval(ranges, actionName); });
        undo->setActionName(actionName);
    }
    updateChangeCountAfterEdit();
}
