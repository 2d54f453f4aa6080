// Lazy line layout: heights for every line, QTextLayouts for the lines near what was asked for.
#include "platform/text/view/TextLayoutManager.h"

#include "platform/text/core/TextStorage.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <vector>

namespace {

// Answers geometry questions about a text from two stores: a table with one height per logical
// line, and a map from line number to the LineLayout objects built on demand. Most queries go
// through locate or forEachBlock, which fetch a line with lineLayout, lay out a block that lacks
// its QTextLayout and write the line's new height back to the table. Edits come in through
// storageEdited, which renumbers and patches both stores. A new storage, default font or wrap
// width discards both through rebuild, and updateStyle has to run before that when the font or
// width changed.
qsizetype units(qreal pixels) { return qsizetype(std::floor(pixels * LineHeights::kUnitsPerPixel)); }

} // namespace

TextLayoutManager::TextLayoutManager(QObject *parent) : QObject(parent) {
    m_style.font = QGuiApplication::font();
    updateStyle();
    rebuild();
}

TextLayoutManager::~TextLayoutManager() = default;

qreal TextLayoutManager::defaultLineHeight(const QFont &font) { return QFontMetricsF(font).lineSpacing(); }

// The preedit is reset because its offset refers to the old text. With a null storage the manager
// behaves like a text with one empty line, which is why the queries below keep testing m_storage.
void TextLayoutManager::setTextStorage(TextStorage *storage) {
    if (storage == m_storage) return;
    disconnect(m_connection);
    m_storage = storage;
    if (storage)
        m_connection = connect(storage, &TextStorage::didProcessEditing, this, &TextLayoutManager::storageEdited);
    m_preedit = {};
    rebuild();
    Q_EMIT layoutInvalidated();
}

TextStorage *TextLayoutManager::textStorage() const { return m_storage; }

void TextLayoutManager::setTextContainer(const TextContainer &container) {
    if (container == m_container) return;
    // Only these two values reach m_style. Any other change is stored without a relayout or a
    // signal; fragmentFor reads m_container.width on each call, so its rects still follow.
    const bool relayout = container.wrapWidth() != m_container.wrapWidth() ||
                          container.lineFragmentPadding != m_container.lineFragmentPadding;
    m_container = container;
    if (!relayout) return;
    updateStyle();
    rebuild();
    Q_EMIT layoutInvalidated();
}

void TextLayoutManager::setContainerWidth(qreal width) {
    TextContainer container = m_container;
    container.width = width;
    setTextContainer(container);
}

void TextLayoutManager::setDefaultFont(const QFont &font) {
    if (font == m_style.font) return;
    m_style.font = font;
    updateStyle();
    rebuild();
    Q_EMIT layoutInvalidated();
}

void TextLayoutManager::setTabStopDistance(qreal distance) {
    if (distance == m_style.tabStopDistance || distance <= 0) return;
    m_style.tabStopDistance = distance;
    // The height table is kept here, unlike in rebuild. lineLayout and layOutBlock correct its
    // entries as lines are built again with the new distance.
    m_lines.clear();
    Q_EMIT layoutInvalidated();
}

// Copies what layout needs from the font and the container into m_style. It must run after either
// changes and before anything is estimated again. The floor of 1 keeps row height and character
// width positive even for a font that reports zero.
void TextLayoutManager::updateStyle() {
    const QFontMetricsF metrics(m_style.font);
    m_style.rowHeight = std::max<qreal>(metrics.lineSpacing(), 1);
    m_style.averageCharWidth = std::max<qreal>(metrics.averageCharWidth(), 1);
    m_style.wrapWidth = m_container.wrapWidth();
    m_style.padding = m_container.lineFragmentPadding;
}

// For lines starting at offsets 10 and 15 the first counts 5 characters, its break included.
// heights() measures lengths the same way, so a line estimated here after an edit gets the value a
// full refill would give it.
qsizetype TextLayoutManager::estimateLine(qsizetype line) const {
    // Counting the line break in the length keeps this to two lookups per line.
    const qsizetype length = m_storage ? m_storage->lineStart(line + 1) - m_storage->lineStart(line) : 0;
    return m_style.estimateUnits(length);
}

// m_lineHeights keeps its old contents until heights() refills it, so it must be read through
// heights() and not directly.
void TextLayoutManager::rebuild() {
    // Estimating every line is deferred to the first question about heights, so a new text,
    // a resize and a font change in a row pay for it once.
    m_lines.clear();
    m_heightsValid = false;
}

LineHeights &TextLayoutManager::heights() const {
    if (!m_heightsValid) {
        const qsizetype count = m_storage ? m_storage->lineCount() : 1;
        qsizetype start = 0;
        // start carries over from one call to the next, so this needs the lines in ascending order
        // from 0. Line starts 0, 4 and 9 give the lengths 4 and 5 with one lookup per line.
        m_lineHeights.reset(count, [&](qsizetype line) {
            const qsizetype next = m_storage ? m_storage->lineStart(line + 1) : 0;
            const qsizetype height = m_style.estimateUnits(next - start);
            start = next;
            return height;
        });
        m_heightsValid = true;
    }
    return m_lineHeights;
}

// Runs when the storage already holds the new text while the table and the map still describe the
// old lines. A change of attributes only drops layouts, an edit inside one line patches that line,
// and anything else replaces a span of lines. textEdited is emitted last on each path, so
// listeners see both stores after the update.
void TextLayoutManager::storageEdited(const TextEdit &edit) {
    if (!edit.changedCharacters()) {
        invalidateLayoutForCharacterRange(edit.range);
        Q_EMIT textEdited(edit);
        return;
    }
    // Without valid heights there are no layouts either: rebuild clears the map, and lineLayout
    // calls heights() before it stores one. The next question about heights will read the new text
    // anyway.
    if (!m_heightsValid) {
        Q_EMIT textEdited(edit);
        return;
    }
    const TextStorage &storage = *m_storage;
    const qsizetype newCount = storage.lineCount();
    // The table still has the old number of lines, so the difference is what the edit added or
    // removed.
    const qsizetype lineDelta = newCount - heights().count();
    const qsizetype firstLine = storage.lineForOffset(edit.range.location);
    const qsizetype lastLine = storage.lineForOffset(edit.range.end());

    if (lineDelta == 0 && firstLine == lastLine) {
        // Typing: the edit stayed inside one line, so only that line changes.
        const TextRange content = storage.lineRange(firstLine, false);
        const auto it = m_lines.find(firstLine);
        // edit.range covers the new text. Replacing 2 characters with 5 gives a length of 5 and a
        // change of 3, hence 2 removed.
        const qsizetype removed = edit.range.length - edit.changeInLength;
        bool patched = false;
        // An edit that reaches into the line break is not patched, even if the line count stayed
        // the same; it falls through to the replacement below, as does one that applyEdit turns
        // down.
        if (edit.range.location >= content.location && edit.range.end() <= content.end()) {
            if (it == m_lines.end()) {
                // No layout exists for this line, so a fresh estimate from its new length is
                // enough.
                heights().setHeight(firstLine, estimateLine(firstLine));
                patched = true;
            } else if (it->second->applyEdit(edit.range.location - content.location, removed, edit.range.length,
                                             content.length, storage, content.location, m_style)) {
                heights().setHeight(firstLine, it->second->height());
                patched = true;
            }
        }
        if (patched) {
            Q_EMIT textEdited(edit);
            return;
        }
    }

    // The lines around the edit are replaced; one more on each side covers a CR LF pair that
    // was joined or split at the edges.
    const qsizetype first = std::max<qsizetype>(firstLine - 1, 0);
    const qsizetype lastNew = std::min(lastLine + 1, newCount - 1);
    const qsizetype lastOld = lastNew - lineDelta;
    // The edited range does not account for the change in line count, so no old span can be
    // matched to the new one and everything starts over.
    if (lastOld < first || lastOld >= heights().count()) {
        rebuild();
    } else {
        // Layouts below the edit stay usable under a new number, because their blocks are stored
        // relative to the start of their line. They are taken out first and put back after the
        // erase, so that a new key cannot collide with an old one.
        std::vector<std::unique_ptr<LineLayout>> shifted;
        std::vector<qsizetype> shiftedLines;
        for (auto it = m_lines.upper_bound(lastOld); it != m_lines.end(); ++it) {
            shiftedLines.push_back(it->first + lineDelta);
            shifted.push_back(std::move(it->second));
        }
        // This also removes the entries emptied by the moves above, whose pointers are null by
        // now.
        m_lines.erase(m_lines.lower_bound(first), m_lines.end());
        for (size_t i = 0; i < shifted.size(); ++i) m_lines.emplace(shiftedLines[i], std::move(shifted[i]));

        std::vector<qsizetype> estimates;
        estimates.reserve(size_t(lastNew - first + 1));
        for (qsizetype line = first; line <= lastNew; ++line) estimates.push_back(estimateLine(line));
        heights().replace(first, lastOld - first + 1, estimates);
    }
    Q_EMIT textEdited(edit);
}

qreal TextLayoutManager::lineTop(qsizetype line) const {
    return LineHeights::toPixels(heights().top(std::clamp<qsizetype>(line, 0, heights().count())));
}

qreal TextLayoutManager::lineHeight(qsizetype line) const {
    if (line < 0 || line >= heights().count()) return 0;
    return LineHeights::toPixels(heights().height(line));
}

qsizetype TextLayoutManager::lineAtY(qreal y) const { return heights().lineAt(units(y)); }

// A line split into blocks counts only when each block has its layout; a line without an entry in
// the map does not count.
bool TextLayoutManager::isLineLaidOut(qsizetype line) const {
    const auto it = m_lines.find(line);
    if (it == m_lines.end()) return false;
    for (int block = 0; block < it->second->blockCount(); ++block)
        if (!it->second->isLaidOut(block)) return false;
    return true;
}

qsizetype TextLayoutManager::cachedLayoutCount() const {
    qsizetype count = 0;
    // The size of the map would be too high, since trimCache leaves split lines in it after
    // dropping their layouts.
    for (const auto &[line, layout] : m_lines)
        if (layout->hasLayouts()) ++count;
    return count;
}

bool TextLayoutManager::isExtraLine(qsizetype line) const {
    return line == heights().count() - 1 && (!m_storage || m_storage->lineStart(line) == m_storage->length());
}

// Finds or creates the entry for a line; creating it does not lay out its blocks, which is left to
// layOutBlock. The map owns the object through a unique_ptr, so the reference holds while other
// lines are added and ends when trimCache, an edit or rebuild removes the line.
LineLayout &TextLayoutManager::lineLayout(qsizetype line) {
    auto it = m_lines.find(line);
    if (it == m_lines.end()) {
        const TextRange content = m_storage ? m_storage->lineRange(line, false) : TextRange();
        static const TextStorage empty;
        auto layout =
            std::make_unique<LineLayout>(m_storage ? *m_storage : empty, content.location, content.length, m_style);
        // The table must agree with each kept layout, which check() verifies. A correction here
        // moves the lines below but not the top of this one.
        if (layout->height() != heights().height(line)) heights().setHeight(line, layout->height());
        it = m_lines.emplace(line, std::move(layout)).first;
    }
    return *it->second;
}

// Passes the current preedit along, so composed text enters a layout only when its block is laid
// out. The table receives the height of the whole line, not of the block.
void TextLayoutManager::layOutBlock(qsizetype line, LineLayout &layout, int block) {
    static const TextStorage empty;
    const TextStorage &storage = m_storage ? *m_storage : empty;
    if (layout.layOut(block, storage, storage.lineStart(line), m_style, m_preedit))
        heights().setHeight(line, layout.height());
}

// Visits at least one block, even for an empty rect, because both bottom tests are skipped until
// the first visit. The pointers in LaidOutBlock may be used only during the call of visit.
void TextLayoutManager::forEachBlock(const QRectF &rect, const std::function<bool(const LaidOutBlock &)> &visit) {
    const qreal top = std::max<qreal>(rect.top(), 0);
    const qreal bottom = std::max(rect.bottom(), top + 1);
    const qsizetype firstLine = lineAtY(top);
    qsizetype line = firstLine;
    bool first = true;
    for (; line < heights().count(); ++line) {
        // Asked anew for each line, since laying out the line before may have changed its height
        // and moved this one.
        const qreal lineY = lineTop(line);
        if (!first && lineY >= bottom) break;
        LineLayout &layout = lineLayout(line);
        const qsizetype lineStart = m_storage ? m_storage->lineStart(line) : 0;
        // Only the first line can begin above the rect, so only there are leading blocks skipped.
        int block = line == firstLine ? layout.blockAtY(units(top - lineY)) : 0;
        qsizetype blockTop = layout.blockTop(block);
        for (; block < layout.blockCount(); ++block) {
            const qreal blockY = lineY + LineHeights::toPixels(blockTop);
            // Leaves the inner loop only; the next line starts at or below this point, so the
            // outer test then ends the walk.
            if (!first && blockY >= bottom) break;
            first = false;
            if (!layout.isLaidOut(block)) layOutBlock(line, layout, block);
            const LineLayout::Block &data = layout.block(block);
            LaidOutBlock laidOut;
            laidOut.layout = data.layout.get();
            laidOut.block = &data;
            laidOut.origin = QPointF(0, blockY);
            laidOut.line = line;
            laidOut.blockStart = lineStart + data.start;
            laidOut.lineContentEnd = lineStart + layout.length();
            laidOut.lineEnd = m_storage ? m_storage->lineStart(line + 1) : 0;
            laidOut.lastInLine = block == layout.blockCount() - 1;
            if (!visit(laidOut)) {
                trimCache(firstLine, line);
                return;
            }
            // Added after the block was laid out, so the next block starts below its real height
            // and not below its estimate.
            blockTop += data.height;
        }
    }
    // Trimming waits until the walk is over, because it can destroy the layouts that visit was
    // given.
    trimCache(firstLine, line);
}

void TextLayoutManager::ensureLayoutForRect(const QRectF &rect) {
    forEachBlock(rect, [](const LaidOutBlock &) { return true; });
}

// Works by offsets instead of positions and does not trim the cache, so the layouts it makes stay
// until the next forEachBlock.
void TextLayoutManager::ensureLayoutForCharacterRange(TextRange range) {
    if (!m_storage) return;
    range = range.clampedTo(m_storage->length());
    const qsizetype last = m_storage->lineForOffset(range.end());
    for (qsizetype line = m_storage->lineForOffset(range.location); line <= last; ++line) {
        LineLayout &layout = lineLayout(line);
        const qsizetype lineStart = m_storage->lineStart(line);
        // The offsets can lie outside the line. For the range 5 to 25 and a line starting at 10
        // they are -5 and 15, and blockForOffset has to turn them into the first and last block.
        const int firstBlock = layout.blockForOffset(range.location - lineStart);
        const int lastBlock = layout.blockForOffset(range.end() - lineStart);
        for (int block = firstBlock; block <= lastBlock; ++block)
            if (!layout.isLaidOut(block)) layOutBlock(line, layout, block);
    }
}

void TextLayoutManager::invalidateLayoutForCharacterRange(TextRange range) {
    if (!m_storage) return;
    range = range.clampedTo(m_storage->length());
    const qsizetype first = m_storage->lineForOffset(range.location);
    const qsizetype last = m_storage->lineForOffset(range.end());
    // Lines without an entry have nothing to drop, so only the entries between first and last are
    // visited.
    for (auto it = m_lines.lower_bound(first); it != m_lines.end() && it->first <= last; ++it) {
        const qsizetype lineStart = m_storage->lineStart(it->first);
        it->second->dropLayouts(range.location - lineStart, range.end() - lineStart);
    }
}

void TextLayoutManager::trimCache(qsizetype firstLine, qsizetype lastLine) {
    // The extra quarter keeps the sort from running on each small overflow: with a limit of 600 it
    // starts at 751 entries and then cuts back towards 600.
    if (qsizetype(m_lines.size()) <= m_cacheLimit + m_cacheLimit / 4) return;
    // Keep the lines nearest to the ones just used; a split line keeps its blocks, which are
    // cheap and carry the heights found so far.
    std::vector<std::pair<qsizetype, qsizetype>> byDistance;
    for (const auto &[line, layout] : m_lines) {
        const qsizetype distance = line < firstLine ? firstLine - line : std::max<qsizetype>(line - lastLine, 0);
        byDistance.emplace_back(distance, line);
    }
    std::sort(byDistance.begin(), byDistance.end());
    // The line with composed text is exempt, however far away it is. Line numbers start at 0, so
    // -1 matches none.
    const qsizetype preeditLine = m_preedit.isActive() && m_storage ? m_storage->lineForOffset(m_preedit.offset) : -1;
    for (size_t i = size_t(m_cacheLimit); i < byDistance.size(); ++i) {
        const qsizetype line = byDistance[i].second;
        if (line == preeditLine) continue;
        auto it = m_lines.find(line);
        if (it->second->blockCount() > 1)
            it->second->dropLayouts();
        else
            m_lines.erase(it);
    }
}

// Moves one row up or down, going on to the next block and then the next line when the current one
// runs out. The current block must be laid out, and the block it arrives in is laid out before
// returning. At either end of the text it returns false and leaves location unchanged.
bool TextLayoutManager::stepRow(Location &location, int direction) {
    const QTextLayout *layout = location.layout->block(location.block).layout.get();
    const int row = location.row + direction;
    if (row >= 0 && row < layout->lineCount()) {
        location.row = row;
        return true;
    }
    int block = location.block + direction;
    if (block < 0 || block >= location.layout->blockCount()) {
        const qsizetype line = location.line + direction;
        if (line < 0 || line >= heights().count()) return false;
        location.line = line;
        location.layout = &lineLayout(line);
        location.lineStart = m_storage ? m_storage->lineStart(line) : 0;
        location.contentLength = location.layout->length();
        // Moving down enters a line at its first block, moving up at its last; the row is chosen
        // the same way below.
        block = direction > 0 ? 0 : location.layout->blockCount() - 1;
    }
    location.block = block;
    if (!location.layout->isLaidOut(block)) layOutBlock(location.line, *location.layout, block);
    location.row = direction > 0 ? 0 : location.layout->block(block).layout->lineCount() - 1;
    return true;
}

// Turns a text offset into line, block and row, with that block laid out, so callers can read its
// QTextLayout at once. Offsets outside the text are clamped.
TextLayoutManager::Location TextLayoutManager::locate(qsizetype offset) {
    Location location;
    const qsizetype length = m_storage ? m_storage->length() : 0;
    offset = std::clamp<qsizetype>(offset, 0, length);
    location.line = m_storage ? m_storage->lineForOffset(offset) : 0;
    location.layout = &lineLayout(location.line);
    location.lineStart = m_storage ? m_storage->lineStart(location.line) : 0;
    location.contentLength = location.layout->length();
    // An offset inside the line break counts as the end of the characters. With "ab\r\n" starting
    // at 10, offset 13 is 3 into the line and becomes 2.
    const qsizetype inLine = std::min(offset - location.lineStart, location.contentLength);
    location.block = location.layout->blockForOffset(inLine);
    if (!location.layout->isLaidOut(location.block)) layOutBlock(location.line, *location.layout, location.block);
    const LineLayout::Block &block = location.layout->block(location.block);
    int position = LineLayout::toLayoutPosition(block, inLine - block.start);
    // At the preedit's offset the row is the one with the composition's cursor, which may be a
    // later row if the composed text wraps.
    if (m_preedit.isActive() && offset == m_preedit.offset && block.preeditPosition >= 0)
        position = block.preeditPosition + m_preedit.cursor;
    const QTextLine row = block.layout->lineForTextPosition(position);
    location.row = row.isValid() ? row.lineNumber() : block.layout->lineCount() - 1;
    return location;
}

// Layout positions count composed text that the storage does not have, so they go through
// fromLayoutPosition before the starts are added. A line at 100, a block at 40 and a converted
// position of 7 give 147.
qsizetype TextLayoutManager::textOffset(const Location &location, int layoutPosition) const {
    const LineLayout::Block &block = location.layout->block(location.block);
    return location.lineStart + block.start + LineLayout::fromLayoutPosition(block, layoutPosition);
}

// The block of location must be laid out already.
LineFragment TextLayoutManager::fragmentFor(const Location &location) {
    const LineLayout::Block &block = location.layout->block(location.block);
    const QTextLine row = block.layout->lineAt(location.row);
    const qreal y = lineTop(location.line) + LineHeights::toPixels(location.layout->blockTop(location.block)) + row.y();
    LineFragment fragment;
    fragment.rect = QRectF(0, y, m_container.width, row.height());
    fragment.usedRect = QRectF(row.x(), y, row.naturalTextWidth(), row.height());
    const qsizetype start = textOffset(location, row.textStart());
    const bool lastRow =
        location.block == location.layout->blockCount() - 1 && location.row == block.layout->lineCount() - 1;
    // A wrapped row ends where the next one starts, while the last row of a line runs to the start
    // of the next line and so takes in the break.
    const qsizetype end = lastRow ? (m_storage ? m_storage->lineStart(location.line + 1) : 0)
                                  : textOffset(location, row.textStart() + row.textLength());
    fragment.characterRange = {start, std::max<qsizetype>(end - start, 0)};
    return fragment;
}

void TextLayoutManager::enumerateLineFragments(const QRectF &rect,
                                               const std::function<bool(const LineFragment &)> &visit) {
    const qreal bottom = std::max(rect.bottom(), rect.top() + 1);
    forEachBlock(rect, [&](const LaidOutBlock &laidOut) {
        if (isExtraLine(laidOut.line)) return true;
        Location location;
        location.line = laidOut.line;
        location.layout = &lineLayout(laidOut.line);
        // LaidOutBlock does not carry the line's start, so it is worked back from the end of the
        // characters.
        location.lineStart = laidOut.lineContentEnd - location.layout->length();
        location.contentLength = location.layout->length();
        location.block = location.layout->blockForOffset(laidOut.blockStart - location.lineStart);
        for (int row = 0; row < laidOut.layout->lineCount(); ++row) {
            location.row = row;
            const LineFragment fragment = fragmentFor(location);
            // forEachBlock selects whole blocks, so rows above and below the rect are filtered
            // here. A row that merely touches the top edge does not count as met.
            if (fragment.rect.bottom() <= rect.top()) continue;
            if (fragment.rect.top() >= bottom) return false;
            if (!visit(fragment)) return false;
        }
        return true;
    });
}

QList<LineFragment> TextLayoutManager::lineFragmentsForRect(const QRectF &rect) {
    QList<LineFragment> fragments;
    enumerateLineFragments(rect, [&](const LineFragment &fragment) {
        fragments.append(fragment);
        return true;
    });
    return fragments;
}

TextRange TextLayoutManager::characterRangeForRect(const QRectF &rect) {
    qsizetype start = -1;
    qsizetype end = -1;
    enumerateLineFragments(rect, [&](const LineFragment &fragment) {
        if (start < 0) start = fragment.characterRange.location;
        end = fragment.characterRange.end();
        return true;
    });
    const qsizetype length = m_storage ? m_storage->length() : 0;
    // No row was met, so the rect lies above the text or over the extra line and below. The top of
    // the last line tells the two apart.
    if (start < 0) return {rect.top() < lineTop(heights().count() - 1) ? 0 : length, 0};
    return {start, end - start};
}

QRectF TextLayoutManager::extraLineFragmentRect() {
    const qsizetype last = heights().count() - 1;
    if (!isExtraLine(last)) return {};
    // Laid out before the rect is built, so that the height read next is the real one and not the
    // estimate.
    ensureLayoutForCharacterRange({m_storage ? m_storage->length() : 0, 0});
    return QRectF(0, lineTop(last), m_container.width, lineHeight(last));
}

LineFragment TextLayoutManager::lineFragmentForCharacter(qsizetype offset) { return fragmentFor(locate(offset)); }

QRectF TextLayoutManager::caretRect(qsizetype offset) {
    const Location location = locate(offset);
    const LineLayout::Block &block = location.layout->block(location.block);
    const qsizetype clamped = std::clamp<qsizetype>(offset, 0, m_storage ? m_storage->length() : 0);
    const qsizetype inBlock = std::min(clamped - location.lineStart, location.contentLength) - block.start;
    int position = LineLayout::toLayoutPosition(block, inBlock);
    // Must choose the same position as locate did, or x would be measured on a row that does not
    // hold it.
    if (m_preedit.isActive() && clamped == m_preedit.offset && block.preeditPosition >= 0)
        position = block.preeditPosition + m_preedit.cursor;
    const QTextLine row = block.layout->lineAt(location.row);
    const qreal y = lineTop(location.line) + LineHeights::toPixels(location.layout->blockTop(location.block)) + row.y();
    return QRectF(row.cursorToX(position), y, 1, row.height());
}

qsizetype TextLayoutManager::characterIndexForPoint(const QPointF &point) {
    if (point.y() < 0) return 0;
    const qsizetype length = m_storage ? m_storage->length() : 0;
    if (point.y() >= usedHeight()) return length;
    Location found;
    bool have = false;
    // The first row met is the one at the point, so the walk stops there. found stays usable after
    // the trimming that follows, because its line is among those just walked and the nearest ones
    // are kept.
    enumerateLineFragments(QRectF(0, point.y(), 1, 0), [&](const LineFragment &fragment) {
        found = locate(fragment.characterRange.location);
        have = true;
        return false;
    });
    if (!have) return length; // the extra line
    const LineLayout::Block &block = found.layout->block(found.block);
    const QTextLine row = block.layout->lineAt(found.row);
    return textOffset(found, row.xToCursor(point.x()));
}

qsizetype TextLayoutManager::rowStart(qsizetype offset) {
    const Location location = locate(offset);
    return textOffset(location, location.layout->block(location.block).layout->lineAt(location.row).textStart());
}

qsizetype TextLayoutManager::rowEnd(qsizetype offset) {
    const Location location = locate(offset);
    const QTextLayout *layout = location.layout->block(location.block).layout.get();
    const QTextLine row = layout->lineAt(location.row);
    const bool lastRow = location.block == location.layout->blockCount() - 1 && location.row == layout->lineCount() - 1;
    // Ends before the line break, unlike the characterRange from fragmentFor.
    if (lastRow) return location.lineStart + location.contentLength;
    // The end of a wrapped row is where the next row starts; one character back stays on this row.
    return textOffset(location, layout->previousCursorPosition(row.textStart() + row.textLength()));
}

// The caller supplies x, so repeated moves can hold their column across short rows. With rows at 0
// the result is the position at x on the current row.
qsizetype TextLayoutManager::offsetForRowMove(qsizetype offset, int rows, qreal x) {
    Location location = locate(offset);
    const int direction = rows < 0 ? -1 : 1;
    for (int i = 0; i < std::abs(rows); ++i) {
        // Running out of rows part of the way gives the start or end of the text, not the last row
        // reached.
        if (!stepRow(location, direction)) return direction < 0 ? 0 : (m_storage ? m_storage->length() : 0);
    }
    const QTextLine row = location.layout->block(location.block).layout->lineAt(location.row);
    return textOffset(location, row.xToCursor(x));
}

// Lays nothing out, so asking does not change heights. The anchor is as fine as the cache allows:
// the row if the block has its layout, otherwise the start of the block or of the line, with dy
// taking up the rest.
TextLayoutManager::Anchor TextLayoutManager::anchorAt(qreal y) {
    y = std::max<qreal>(y, 0);
    const qsizetype line = lineAtY(y);
    const qreal top = lineTop(line);
    const auto it = m_lines.find(line);
    const qsizetype lineStart = m_storage ? m_storage->lineStart(line) : 0;
    if (it == m_lines.end()) return {lineStart, y - top};
    const LineLayout &layout = *it->second;
    const int block = layout.blockAtY(units(y - top));
    const qreal blockY = top + LineHeights::toPixels(layout.blockTop(block));
    const LineLayout::Block &data = layout.block(block);
    if (!data.layout) return {lineStart + data.start, y - blockY};
    // Searches from the bottom for the first row that starts at or above y. With rows at 0, 20 and
    // 40 and y at 25 below the block's top, the row at 20 is taken and dy is 5.
    for (int row = data.layout->lineCount() - 1; row >= 0; --row) {
        const QTextLine line = data.layout->lineAt(row);
        if (row == 0 || blockY + line.y() <= y)
            return {lineStart + data.start + LineLayout::fromLayoutPosition(data, line.textStart()),
                    y - blockY - line.y()};
    }
    return {lineStart + data.start, y - blockY};
}

// Lays out the anchor's block first, so the position includes any height change this causes.
// Calling it with an anchor taken before a change tells where the same text is now.
qreal TextLayoutManager::anchorY(const Anchor &anchor) {
    return lineFragmentForCharacter(anchor.offset).rect.top() + anchor.dy;
}

void TextLayoutManager::setPreedit(const Preedit &preedit) {
    const qsizetype oldOffset = m_preedit.offset;
    m_preedit = preedit;
    // Both places are dropped: the old one so that its composed text disappears, the new one so
    // that it is laid out with the text. No signal is emitted, and the heights stay as they were
    // until the next layout.
    if (oldOffset >= 0) invalidateLayoutForCharacterRange({oldOffset, 0});
    if (preedit.isActive()) invalidateLayoutForCharacterRange({preedit.offset, 0});
}

QString TextLayoutManager::check() const {
    if (QString problem = heights().check(); !problem.isEmpty()) return problem;
    const qsizetype lines = m_storage ? m_storage->lineCount() : 1;
    if (heights().count() != lines) return QStringLiteral("%1 heights for %2 lines").arg(heights().count()).arg(lines);
    for (const auto &[line, layout] : m_lines) {
        // Tested first, because the lookups below need a line that exists.
        if (line >= lines) return QStringLiteral("layout kept for line %1 past the end").arg(line);
        if (QString problem = layout->check(); !problem.isEmpty())
            return QStringLiteral("line %1: %2").arg(line).arg(problem);
        const qsizetype length = m_storage ? m_storage->lineRange(line, false).length : 0;
        if (layout->length() != length)
            return QStringLiteral("line %1 laid out with %2 characters, has %3")
                .arg(line)
                .arg(layout->length())
                .arg(length);
        if (layout->height() != heights().height(line))
            return QStringLiteral("line %1 height %2, layout says %3")
                .arg(line)
                .arg(heights().height(line))
                .arg(layout->height());
    }
    return {};
}
