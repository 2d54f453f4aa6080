// Which lines the clean-up removes: blank and duplicate rules, line breaks, the selection's scope.
#include "document/LineRemoval.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Ranges = QList<TextRange>;

// Asks LineRemoval for the ranges to remove from a text, cuts them out here and compares what is
// left. Cutting goes from the last range to the first, because removing (2,4) before (8,1) would
// shift the second one. Tables pin down the rules for blank lines, duplicates and selections.
// Random and long texts are then compared with a second, slower implementation that shares no code
// with the one under test.
QString removeRanges(QString text, const Ranges &ranges) {
    for (auto range = ranges.crbegin(); range != ranges.crend(); ++range) text.remove(range->location, range->length);
    return text;
}

// Used only in failure messages: two ranges read as "(2,4) (8,1)".
QString describe(const Ranges &ranges) {
    QStringList parts;
    for (const TextRange &range : ranges) parts.append(u"(%1,%2)"_s.arg(range.location).arg(range.length));
    return parts.join(u' ');
}

TEST(LineRemovalTest, WholeNoteRules) {
    using enum LineCleanupKind;
    // A CR directly followed by LF counts as one break. So "a\r\r\n\n\rb" is the line a with CR,
    // three empty lines ending in CR LF, LF and CR, and the line b, which leaves "a\rb". A removed
    // line takes its own break along, and a last line without a break leaves the one before it, so
    // "a\na" becomes "a\n".
    const struct {
        const char *name;
        LineCleanupKind kind;
        QString text;
        QString expected;
    } cases[] = {
        {"empty line between two lines", emptyLines, u"a\n\nb"_s, u"a\nb"_s},
        {"three spaces are blank", emptyLines, u"a\n   \nb"_s, u"a\nb"_s},
        {"a single x is not blank", emptyLines, u"a\nx\nb"_s, u"a\nx\nb"_s},
        {"run of blank lines goes at once", emptyLines, u"a\n\n \t\n\nb"_s, u"a\nb"_s},
        {"CR LF goes with its empty line", emptyLines, u"a\r\n\r\nb\r\n"_s, u"a\r\nb\r\n"_s},
        {"CR alone and LF alone", emptyLines, u"a\r\r\n\n\rb"_s, u"a\rb"_s},
        {"LF CR is two breaks, so an empty line", emptyLines, u"a\n\rb"_s, u"a\nb"_s},
        {"white space and line separators are blank", emptyLines, u"a\n\u00A0\u2028\u2029\u0085\u3000\u000B\u000C\nb"_s,
         u"a\nb"_s},
        {"zero-width space is not blank", emptyLines, u"a\n\u200B\nb"_s, u"a\n\u200B\nb"_s},
        {"blank last line without a break keeps the break before it", emptyLines, u"a\n  "_s, u"a\n"_s},
        {"note of one line break", emptyLines, u"\n"_s, u""_s},
        {"text ending in a break has no extra line", emptyLines, u"a\n"_s, u"a\n"_s},
        {"empty note", emptyLines, u""_s, u""_s},
        {"later duplicate goes", duplicateLines, u"a\nb\na\n"_s, u"a\nb\n"_s},
        {"letter case matters", duplicateLines, u"a\nA"_s, u"a\nA"_s},
        {"trailing space matters", duplicateLines, u"a \na"_s, u"a \na"_s},
        {"last line loses only its content", duplicateLines, u"a\na"_s, u"a\n"_s},
        {"CR LF goes with its duplicate", duplicateLines, u"x\r\nx\r\n"_s, u"x\r\n"_s},
        {"different breaks, same content", duplicateLines, u"x\rx\nx\r\nx"_s, u"x\r"_s},
        {"blank lines are never duplicates", duplicateLines, u"\n\n  \n  \n\n"_s, u"\n\n  \n  \n\n"_s},
        {"Unicode form matters", duplicateLines, u"\u00E9\ne\u0301\n"_s, u"\u00E9\ne\u0301\n"_s},
        {"outside the BMP", duplicateLines, u"\U0001F600\n\U0001F601\n\U0001F600"_s, u"\U0001F600\n\U0001F601\n"_s},
        {"several copies, first kept", duplicateLines, u"b\na\nb\nb\na\nc"_s, u"b\na\nc"_s},
    };
    for (const auto &c : cases) {
        // An empty selection means that the whole note takes part.
        const Ranges ranges = LineRemoval::rangesToRemove(c.text, c.kind, {});
        EXPECT_EQ(removeRanges(c.text, ranges), c.expected) << c.name << ": " << qPrintable(describe(ranges));
    }
}

TEST(LineRemovalTest, RemovedRangesAreMergedAndIncludeTheirBreaks) {
    // The empty lines are [2,3), [3,5) with its CR LF, and [5,6). They touch, so they come back as
    // one range at 2 of length 4. The last empty line at 8 stands apart.
    EXPECT_EQ(LineRemoval::rangesToRemove(u"a\n\n\r\n\rb\n\n"_s, LineCleanupKind::emptyLines, {}),
              Ranges({{2, 4}, {8, 1}}));
    // The second and third x with their breaks are [2,4) and [4,6) and merge. The last x at 8 has
    // no break, so its range has length 1.
    EXPECT_EQ(LineRemoval::rangesToRemove(u"x\nx\nx\ny\nx"_s, LineCleanupKind::duplicateLines, {}),
              Ranges({{2, 4}, {8, 1}}));
    // Nothing to remove gives an empty list, not a range of length zero.
    EXPECT_TRUE(LineRemoval::rangesToRemove(u"a\nb"_s, LineCleanupKind::duplicateLines, {}).isEmpty());
}

TEST(LineRemovalTest, ScopeIsClampedSortedAndMerged) {
    // All cases use a text of length 10. The range (-4,6) ends at 2, so (0,2) is left of it, and
    // (8,50) is cut to (8,2). Ranges with nothing left are dropped. In the last case location plus
    // length would overflow, so the length has to be limited without forming that sum first.
    const struct {
        const char *name;
        Ranges selection;
        Ranges expected;
    } cases[] = {
        {"caret", {{3, 0}}, {}},
        {"clamped to the text", {{-4, 6}, {8, 50}}, {{0, 2}, {8, 2}}},
        {"wholly outside", {{12, 3}, {-5, 2}}, {}},
        {"negative length", {{4, -2}}, {}},
        {"sorted", {{6, 1}, {1, 1}}, {{1, 1}, {6, 1}}},
        {"overlapping merged", {{1, 4}, {3, 4}}, {{1, 6}}},
        {"touching merged", {{1, 2}, {3, 2}}, {{1, 4}}},
        {"contained merged", {{1, 8}, {3, 2}}, {{1, 8}}},
        {"end past the largest offset", {{2, std::numeric_limits<qsizetype>::max()}}, {{2, 8}}},
    };
    for (const auto &c : cases) EXPECT_EQ(LineRemoval::scope(c.selection, 10), c.expected) << c.name;
}

TEST(LineRemovalTest, SelectionLimitsWhichLinesTakePart) {
    using enum LineCleanupKind;
    // Lines of "x\ny\nx\nz\n": x [0,1) y [2,3) x [4,5) z [6,7), breaks after each.
    const QString lines = u"x\ny\nx\nz\n"_s;
    // A line with content takes part once its content is covered, while an empty line needs its
    // whole break covered. In "ab\nab\n" the ranges (0,3) and (4,2) miss offset 3, so the second
    // line is covered only in part and stays. With (3,2) the second line's content is complete and
    // the line goes. Lines outside the selection are not compared either: (2,4) covers y and the
    // second x, and that x has no earlier copy within the selection.
    const struct {
        const char *name;
        LineCleanupKind kind;
        QString text;
        Ranges selection;
        QString expected;
    } cases[] = {
        {"lines 2 to 3 do not see line 1", duplicateLines, lines, {{2, 4}}, lines},
        {"lines 1 to 3 do", duplicateLines, lines, {{0, 6}}, u"x\ny\nz\n"_s},
        {"selection of the content alone is enough", duplicateLines, lines, {{0, 5}}, u"x\ny\nz\n"_s},
        {"a line the selection covers in part stays out",
         duplicateLines,
         u"ab\nab\n"_s,
         {{0, 3}, {4, 2}},
         u"ab\nab\n"_s},
        {"the same line covered by two touching selections",
         duplicateLines,
         u"ab\nab\n"_s,
         {{0, 3}, {3, 2}},
         u"ab\n"_s},
        {"two separate selections", duplicateLines, lines, {{0, 1}, {4, 1}}, u"x\ny\nz\n"_s},
        {"caret means the whole note", duplicateLines, lines, {{3, 0}}, u"x\ny\nz\n"_s},
        {"selection beyond the text is clamped", duplicateLines, lines, {{-3, 100}}, u"x\ny\nz\n"_s},
        {"empty line counts when its break is selected", emptyLines, u"a\n\nb"_s, {{2, 1}}, u"a\nb"_s},
        {"empty line stays when only the break before it is", emptyLines, u"a\n\nb"_s, {{1, 1}}, u"a\n\nb"_s},
        {"empty CR LF line needs both characters", emptyLines, u"a\r\n\r\nb"_s, {{3, 1}}, u"a\r\n\r\nb"_s},
        {"empty CR LF line with both characters", emptyLines, u"a\r\n\r\nb"_s, {{2, 3}}, u"a\r\nb"_s},
        {"touching selections cover a line together", emptyLines, u"a\n  \nb"_s, {{2, 1}, {3, 1}}, u"a\nb"_s},
        {"last line without a break", duplicateLines, u"a\na"_s, {{0, 1}, {2, 1}}, u"a\n"_s},
        {"last line alone has nothing to match", duplicateLines, u"a\na"_s, {{2, 1}}, u"a\na"_s},
    };
    for (const auto &c : cases) {
        const Ranges ranges = LineRemoval::rangesToRemove(c.text, c.kind, c.selection);
        EXPECT_EQ(removeRanges(c.text, ranges), c.expected) << c.name << ": " << qPrintable(describe(ranges));
    }
}

// An independent model: lines split by a regular expression, the scope as a set of covered
// offsets, blanks from the White_Space list, duplicates by UTF-8 bytes.
QString expectedAfterCleanup(const QString &text, LineCleanupKind kind, const Ranges &selection) {
    // One flag for each UTF-16 unit makes sorting and merging unnecessary: overlapping ranges set
    // the same flags twice, and offsets outside the text are cut off by the loop's bounds.
    std::vector<bool> covered(text.size(), false);
    // Stays false for carets and for ranges wholly outside the text, and then the whole note takes
    // part.
    bool anyCovered = false;
    for (const TextRange &range : selection)
        for (qsizetype i = std::max<qsizetype>(range.location, 0);
             i < std::min(range.location + range.length, text.size()); ++i)
            covered[i] = anyCovered = true;
    // Tests the half-open range from `from` to `to`. An empty range counts as covered, as the loop
    // has nothing to check.
    auto inside = [&](qsizetype from, qsizetype to) {
        if (!anyCovered) return true;
        for (qsizetype i = from; i < to; ++i)
            if (!covered[i]) return false;
        return true;
    };
    // Testing single UTF-16 units is enough, because no white-space character lies outside the
    // BMP. The zero-width space 200B is not in the list and so counts as content.
    auto isWhiteSpace = [](char16_t c) {
        return (c >= 0x9 && c <= 0xD) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
               (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
    };
    // Compares bytes without normalising, so an e with acute and an e followed by a combining
    // accent stay different lines, as do a and A.
    QSet<QByteArray> seen;
    QString result;
    qsizetype start = 0;
    // CR LF must be the first alternative; otherwise the CR alone would match and the LF would
    // look like the end of an empty line.
    static const QRegularExpression lineBreak(u"\r\n|\r|\n"_s);
    // Decides one line, from `start` to `end` with its break and to `contentEnd` without it. It
    // reads `start` by reference, so the caller moves that on only after the call.
    auto judge = [&](qsizetype contentEnd, qsizetype end) {
        const QString content = text.mid(start, contentEnd - start);
        // An empty content range would always count as covered, so an empty line is judged by its
        // break. In "a\n\nb" the selection (1,1) covers only the first break, and the empty line
        // at 2 stays.
        const bool takesPart = content.isEmpty() ? inside(start, end) : inside(start, contentEnd);
        // all_of is true for no characters, so an empty line is blank too.
        const bool blank =
            std::all_of(content.begin(), content.end(), [&](QChar c) { return isWhiteSpace(c.unicode()); });
        bool remove = false;
        if (takesPart && kind == LineCleanupKind::emptyLines) remove = blank;
        if (takesPart && kind == LineCleanupKind::duplicateLines && !blank) {
            // The lookup comes before the insert, or the first copy would remove itself. Only
            // lines that take part are entered, so one outside the selection cannot make a later
            // copy a duplicate.
            remove = seen.contains(content.toUtf8());
            seen.insert(content.toUtf8());
        }
        if (!remove) result += text.mid(start, end - start);
    };
    for (auto it = lineBreak.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        judge(match.capturedStart(), match.capturedEnd());
        start = match.capturedEnd();
    }
    // Text after the last break is a line without a break of its own. When the text ends in a
    // break nothing is left, and no extra empty line is judged.
    if (start < text.size()) judge(text.size(), text.size());
    return result;
}

TEST(LineRemovalTest, RandomTextsAgreeWithAnIndependentModel) {
    // Five of the sixteen pieces are line breaks, so even short texts have several lines. A CR
    // piece followed by an LF piece joins into one CR LF.
    const QString pieces[] = {u"a"_s,      u"b"_s,      u"A"_s,          u" "_s,      u"\t"_s,      u"\u00A0"_s,
                              u"\u2028"_s, u"\u200B"_s, u"\U0001F600"_s, u"\u00E9"_s, u"e\u0301"_s, u"\n"_s,
                              u"\n"_s,     u"\r"_s,     u"\r\n"_s,       u"\r\n"_s};
    // The seed is fixed, so each run makes the same texts and a failing round can be repeated.
    QRandomGenerator random(20240611);
    for (int round = 0; round < 3000; ++round) {
        QString text;
        // The bound is exclusive: 0 to 29 pieces, so the empty text is tried too.
        const int count = random.bounded(30);
        for (int i = 0; i < count; ++i) text += pieces[random.bounded(int(std::size(pieces)))];
        Ranges selection;
        // Up to three ranges, in no order and free to overlap. For a text of length 10 locations
        // run from -2 to 12 and lengths from -1 to 12, which covers negative, empty and
        // overhanging ranges.
        const int ranges = random.bounded(4);
        for (int i = 0; i < ranges; ++i)
            selection.append({random.bounded(-2, int(text.size()) + 3), random.bounded(-1, int(text.size()) + 3)});
        const LineCleanupKind kind = random.bounded(2) ? LineCleanupKind::emptyLines : LineCleanupKind::duplicateLines;

        const Ranges removed = LineRemoval::rangesToRemove(text, kind, selection);
        // Checks the shape of the list apart from its effect. Each range must start beyond the end
        // of the one before; even an equal offset fails, as touching ranges have to be merged.
        for (qsizetype i = 0; i < removed.size(); ++i) {
            ASSERT_GT(removed[i].length, 0);
            ASSERT_TRUE(removed[i].isWithin(text.size()));
            if (i > 0) {
                ASSERT_GT(removed[i].location, removed[i - 1].end()) << "ranges sorted and merged";
            }
        }
        ASSERT_EQ(removeRanges(text, removed), expectedAfterCleanup(text, kind, selection))
            << "round " << round << " text " << text.toUtf8().toPercentEncoding().constData() << " selection "
            << qPrintable(describe(selection)) << " removed " << qPrintable(describe(removed));
    }
}

TEST(LineRemovalTest, LongTextsAgreeWithTheModelWhereverABreakFalls) {
    // Breaks of every kind on and around the 64 Ki boundaries the scan works in.
    for (const QString &lineBreak : {u"\r\n"_s, u"\r"_s, u"\n"_s}) {
        // The break starts at the boundary minus 1 plus the shift, so around 65536 it starts at
        // 65533, 65534, 65535 or 65536. With CR LF and shift 0 the CR is the last unit before the
        // boundary and the LF the first one after it.
        for (qsizetype shift = -2; shift <= 1; ++shift) {
            QString text;
            while (text.size() < 3 * 65536) {
                // The next multiple of 65536 strictly above the current length: 65536 for length
                // 0, and 131072 for length 65536.
                const qsizetype boundary = (text.size() / 65536 + 1) * 65536;
                const qsizetype breakAt = boundary - 1 + shift;
                // Long lines keep the model quick: a repeated one, a blank one.
                QString line = text.size() % 3 ? u"same"_s.repeated(250) : u" "_s;
                // A line that would run past the wanted place is replaced by as many x as fit
                // before it. If the text is already past that place but still below the boundary,
                // the count would be negative, so it is held at 0 and only a break is added.
                if (text.size() + line.size() > breakAt)
                    line = QString(std::max<qsizetype>(breakAt - text.size(), 0), u'x');
                text += line + lineBreak;
            }
            // The last line has no break and equals no earlier line, since the repeated ones are
            // 1000 characters long, so both kinds must keep it.
            text += u"same"_s;
            for (const LineCleanupKind kind : {LineCleanupKind::emptyLines, LineCleanupKind::duplicateLines})
                ASSERT_EQ(removeRanges(text, LineRemoval::rangesToRemove(text, kind, {})),
                          expectedAfterCleanup(text, kind, {}))
                    << "break " << lineBreak.toUtf8().toPercentEncoding().constData() << " shift " << shift;
        }
    }
}

TEST(LineRemovalTest, ActionNames) {
    EXPECT_EQ(LineRemoval::actionName(LineCleanupKind::emptyLines), u"Remove Empty Lines"_s);
    EXPECT_EQ(LineRemoval::actionName(LineCleanupKind::duplicateLines), u"Remove Duplicate Lines"_s);
}

} // namespace
