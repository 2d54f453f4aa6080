// Deterministic generated texts for checking the counting: prose, code, many scripts, marks,
// emoji, flags, every mix of CR and LF, and scripts without dictionaries with every word class.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace countingtexts {

// Builds pseudo-random UTF-16 texts in which each kind draws on its own pool of awkward fragments,
// so that counting can be tried on one family of boundary rules at a time. generate() is the way
// in: it seeds a Random from the seed and the kind, then appends picked items until the text is
// long enough. Boundaries often arise between neighbouring items and not just inside them, so the
// pools and the separators work as a pair. The pools are function-local statics, built at first
// use and only read afterwards.
enum class Kind {
    AsciiProse,
    AsciiCode,
    MixedScripts,
    Cjk,
    Thai,
    CombiningMarks,
    Emoji,
    LineBreakMix,
    Soup,
    AlphabetScripts
};

// Kept by hand: a new enumerator has to be added here, in name() and in the switch of generate().
inline const std::vector<Kind> &allKinds() {
    static const std::vector<Kind> kinds{Kind::AsciiProse, Kind::AsciiCode,    Kind::MixedScripts,
                                         Kind::Cjk,        Kind::Thai,         Kind::CombiningMarks,
                                         Kind::Emoji,      Kind::LineBreakMix, Kind::Soup,
                                         Kind::AlphabetScripts};
    return kinds;
}

// With no default label, a compiler that warns about unhandled enumerators can point out a
// forgotten one; the "?" is left for values outside the enumeration.
inline const char *name(Kind kind) {
    switch (kind) {
    case Kind::AsciiProse: return "AsciiProse";
    case Kind::AsciiCode: return "AsciiCode";
    case Kind::MixedScripts: return "MixedScripts";
    case Kind::Cjk: return "Cjk";
    case Kind::Thai: return "Thai";
    case Kind::CombiningMarks: return "CombiningMarks";
    case Kind::Emoji: return "Emoji";
    case Kind::LineBreakMix: return "LineBreakMix";
    case Kind::Soup: return "Soup";
    case Kind::AlphabetScripts: return "AlphabetScripts";
    }
    return "?";
}

// Takes plain remainders of mt19937 output instead of using a standard distribution: the engine's
// sequence is fixed by the C++ standard, while the results of distributions may differ between
// standard libraries. The slight bias of a remainder does not matter here.
class Random {
public:
    explicit Random(uint32_t seed) : m_engine(seed) {}
    // Gives 0 to n - 1; n must not be zero, as it is the divisor.
    uint32_t below(uint32_t n) { return uint32_t(m_engine() % n); }
    // percent(8) is true for the draws 0 to 7 out of 0 to 99.
    bool percent(uint32_t p) { return below(100) < p; }
    template <typename T>
    const T &pick(const std::vector<T> &items) {
        // The pool must not be empty. An item listed several times is picked that much more often,
        // which is how the pools below set their weights.
        return items[below(uint32_t(items.size()))];
    }

private:
    std::mt19937 m_engine;
};

// Splits a code point above the BMP into a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose
// upper part 0x3D gives D83D and whose low ten bits 0x200 give DE00. Smaller values pass
// unchanged, lone surrogates included, and soup() relies on that.
inline void appendCodePoint(std::u16string &text, char32_t c) {
    if (c < 0x10000) {
        text.push_back(char16_t(c));
    } else {
        c -= 0x10000;
        text.push_back(char16_t(0xd800 + (c >> 10)));
        text.push_back(char16_t(0xdc00 + (c & 0x3ff)));
    }
}

namespace detail {

using Pool = std::vector<std::u16string>;

// Many entries sit on the edge of the word rules: "can't" and "1;2" are one word each, "a:b" is
// two, and "_" alone is none.
inline const Pool &proseWords() {
    static const Pool words{u"the",    u"quick",   u"brown",       u"fox",    u"jumps",      u"over",
                            u"lazy",   u"dog",     u"A",           u"I",      u"can't",      u"don't",
                            u"it's",   u"o'clock", u"rock'n'roll", u"e-mail", u"well-known", u"user@example.com",
                            u"@home",  u"3.14",    u"1,000",       u"42",     u"2024",       u"a.m.",
                            u"U.S.A.", u"e.g.",    u"i.e.",        u"v1.2.3", u"10:30",      u"x_y",
                            u"_",      u"__",      u"snake_case",  u"1;2",    u"a:b",        u"'quoted'",
                            u"end.",   u"Mr.",     u"9.",          u".5",     u"half-way",   u"3rd",
                            u"x86_64"};
    return words;
}

// The single space stands four times among 22 entries, so it is picked in about 18 percent of the
// draws.
inline const Pool &proseSeparators() {
    static const Pool separators{u" ",   u" ",  u" ",    u" ",   u"  ",  u", ", u". ", u"; ", u": ",   u"! ", u"? ",
                                 u" - ", u"\n", u"\n\n", u" \"", u"\" ", u" (", u") ", u"\t", u"... ", u" '", u"' "};
    return separators;
}

// Tokens may be joined without a space, so "x" followed by "42" reads as the single word "x42".
inline const Pool &codeTokens() {
    static const Pool tokens{u"int",        u"x",        u"y_1",     u"_private", u"__init__", u"@Override",
                             u"#include",   u"<vector>", u"0x1F",    u"1.5e3",    u"42",       u"3.14",
                             u"\"str\\n\"", u"'c'",      u"++",      u"->",       u"::",       u"==",
                             u"!=",         u"&&",       u"||",      u"<<",       u"+=",       u"{",
                             u"}",          u"(",        u")",       u"[",        u"]",        u";",
                             u",",          u".",        u"// note", u"/* c */",  u"a.b",      u"obj.method()",
                             u"foo@bar",    u"$var",     u"`x`",     u"1,2",      u"i;j",      u"~",
                             u"^",          u"%",        u"?",       u"\\"};
    return tokens;
}

// Some entries change script without a space, such as Latin next to Han or Thai, and a few lie
// outside the BMP, where one character takes two code units.
inline const Pool &scriptWords() {
    static const Pool words{
        u"café",       u"naïve",   u"Über",    u"façade",  u"señor",      u"Ærø",      u"αβγ",        u"Ελλάδα",
        u"λόγος",      u"привет",  u"мир",     u"Ёлка",    u"مرحبا",      u"السلام",   u"كِتَابٌ",       u"١٢٣",
        u"،",          u"שלום",    u"צה״ל",    u"ג׳",      u"צה\"ל",      u"ג'ירפה",   u"נְשָׁמָה",       u"नमस्ते",
        u"हिन्दी",      u"क्षत्रिय",  u"漢字",    u"日本語",  u"東京タワー", u"ひらがな", u"カタカナー", u"한국어",
        u"안녕하세요", u"ภาษาไทย", u"สวัสดีครับ", u"ພາສາລາວ", u"ភាសាខ្មែរ",   u"မြန်မာ",    u"Հայերեն",    u"ქართული",
        u"ኢትዮጵያ",      u"𝒜𝒷𝒸",     u"𐌰𐌱",      u"𠀀𠀁",    u"hello",      u"world",    u"test_1",     u"3.14",
        u"abcé",       u"éabc",    u"abc漢字", u"漢字abc", u"abcไทย",     u"123๑๒๓",   u"a.é",        u"é.a",
        u"1.٣",        u"ｶﾀｶﾅ",    u"１２３",  u"x·y",     u"l·l",        u"Straße",   u"ǅemal",      u"ﬁne",
        u"ℌ𝔢𝔩𝔩𝔬"};
    return words;
}

// The empty entry lets two words touch, and the typographic apostrophe can join the letters on
// both sides into one word.
inline const Pool &scriptSeparators() {
    static const Pool separators{u" ", u" ", u" ", u"",  u"\u3000", u"\u00a0", u"。", u"、", u"，", u"\n", u"\r\n",
                                 u"—", u"…", u"“", u"”", u"’",      u"«",      u"»",  u"¿",  u"¡",  u", ", u". "};
    return separators;
}

// Latin with accents (precomposed and combining), Greek, Cyrillic, Hebrew, Arabic, Devanagari,
// Armenian, Georgian; their numbers and middle characters; marks and format characters after
// every class; and now and then a character left to ICU.
inline const Pool &alphabetItems() {
    // Single letters, digits, quotes and marks are listed beside whole words so that chains such
    // as letter, apostrophe, letter can form across items.
    static const Pool items{
        u"café",    u"cafe\u0301", u"naïve",   u"Ærø",     u"ǅemal",  u"Ελλάδα",  u"λόγος",   u"ά\u0301",
        u"привет",  u"Ёлка",       u"мир",     u"שלום",    u"צה״ל",   u"צה\"ל",   u"ג׳",      u"נְשָׁמָה",
        u"مرحبا",   u"كِتَابٌ",       u"١٢٣",     u"٣٫١٤",    u"नमस्ते",  u"क्षत्रिय",  u"Հայերեն", u"ქართული",
        u"a",       u"Z",          u"@",       u"1",       u"42",     u"_",       u"‿",       u".",
        u"'",       u"’",          u",",       u";",       u":",      u"\"",      u"·",       u"״",
        u"׳",       u"٫",          u"-",       u"—",       u"«",      u"»",       u"¿",       u"\u0301",
        u"\u05b0",  u"\u064b",     u"\u0903",  u"\u00ad",  u"\u200e", u"\u2060",  u"\ufeff", u"\u200c",
        u"\u00a0",  u"\u3000",     u"\u2028",  u"\u0085",  u"\v",     u"\f",      u"漢",      u"😀",
        u"\u200d",  u"ไทย",        u"ｶﾀ",      u"한"};
    return items;
}

inline const Pool &alphabetSeparators() {
    // Three of the 13 entries are empty, so about 23 percent of neighbouring items touch; without
    // them the one-character items above would rarely form a chain.
    static const Pool separators{u"", u"", u"", u" ", u" ", u" ", u"  ", u"\n", u"\r\n", u"\r", u"\t", u", ", u". "};
    return separators;
}

// generate() puts nothing between these items, so the word boundaries inside a run have to be
// found by segmentation; the punctuation entries are what interrupts a run.
inline const Pool &cjkWords() {
    static const Pool words{u"漢字",     u"日本語", u"中文",   u"東京", u"大阪府", u"ひらがな", u"カタカナ",
                            u"コーヒー", u"の",     u"は",     u"を",   u"です",   u"。",       u"、",
                            u"「",       u"」",     u"１２３", u"ｶﾀｶﾅ", u"ﾞ",      u"한국어",   u"서울",
                            u"ABC",      u"2024年", u"3月",    u"〜",   u"々",     u"〇",       u"ー"};
    return words;
}

// The space and the newline are items of the pool, because this kind gets no separators either.
// The last entry is a vowel sign on its own, which can land after a Latin letter, a digit or a
// newline.
inline const Pool &thaiWords() {
    static const Pool words{u"ภาษา", u"ไทย", u"สวัสดี", u"ครับ", u"ค่ะ",   u"ประเทศ", u"กรุงเทพ", u"มหานคร", u"๑๒๓", u"ๆ",
                            u"ฯ",    u"น้ำ",  u"ที่",    u"ไม่",  u"2567", u" ",      u"\n",     u"abc",    u"ำ"};
    return words;
}

// Not all of these attach to any base. The jamo U+11A8 joins the syllable U+AC00 before it but not
// an 'a', while the joiner, the variation selector and the skin tone depend on their neighbours in
// other ways. Three values lie above 0xffff and become surrogate pairs.
inline const std::vector<char32_t> &marks() {
    static const std::vector<char32_t> marks{0x0300,  0x0301,  0x0308,  0x0327, 0x036f, 0x0483, 0x0591, 0x064b,
                                             0x0903,  0x093f,  0x094d,  0x0e31, 0x0e33, 0x200c, 0x200d, 0xfe0f,
                                             0xe0100, 0x1d167, 0x1f3fb, 0x20e3, 0x0eb3, 0x1160, 0x11a8};
    return marks;
}

// Chosen for how they treat neighbours: CR, LF and tab take no mark, so a mark after them is a
// character of its own, while U+0600 joins the character that follows it, which may be the next
// base drawn.
inline const std::vector<char32_t> &bases() {
    static const std::vector<char32_t> bases{'a',    'Z',     '0',    '9',    ' ',    '.',    '\'',   '_',     '@',
                                             ',',    '\r',    '\n',   '\t',   0xe9,   0x3b1,  0x438,  0x5d0,   0x627,
                                             0x915,  0x0e01,  0x1100, 0x1161, 0x11a8, 0xac00, 0xac01, 0x4e00,  0x30a2,
                                             0x3042, 0x1f600, 0x0600, 0x0601, 0x06dd, 0x070f, 0x0d4e, 0x110bd, 0x111c2,
                                             0x00ad, 0x200b,  0x2060, 0xfeff, 0x061c};
    return bases;
}

// Broken sequences are included on purpose: half a flag, a flag and a half, a joiner with nothing
// after it. Regional indicators pair from the left across items, so U S G followed by F R makes
// the pairs US and GF and a lone R, which is three characters.
inline const Pool &emoji() {
    static const Pool items{u"😀",
                            u"👍",
                            u"👍🏽",
                            u"👍🏿",
                            u"👨‍👩‍👧‍👦",
                            u"👩‍💻",
                            u"🏳️‍🌈",
                            u"🇫🇷",
                            u"🇩🇪🇯🇵",
                            u"🇫",
                            u"🇺🇸🇬",
                            u"1\ufe0f\u20e3",
                            u"#\ufe0f\u20e3",
                            u"*\u20e3",
                            u"🏴\U000e0067\U000e0062\U000e0065\U000e006e\U000e0067\U000e007f",
                            u"\u00a9\ufe0f",
                            u"\u2764\ufe0f",
                            u"\u2764",
                            u"a\u200d😀",
                            u"😀\u200d",
                            u"\u200d",
                            u"a",
                            u"ok",
                            u"go_1",
                            u" ",
                            u" ",
                            u"\n",
                            u"🧑🏻‍🤝‍🧑🏿",
                            u"🫠",
                            u"☺",
                            u"\u263a\ufe0e",
                            u"x😀y",
                            u"😀a",
                            u"9😀"};
    return items;
}

// Breaks cannot be added up piece by piece, since a CR piece followed by an LF piece is one break.
// U+0085, U+2028, U+2029, vertical tab and form feed are here because they must not count as line
// breaks.
inline const Pool &lineBreakPieces() {
    static const Pool pieces{u"\r",     u"\n", u"\r\n", u"\n\r", u"\r",     u"\n", u"a", u" ", u"\u0085", u"\u2028",
                             u"\u2029", u"\v", u"\f",   u"é",    u"\u0301", u"_",  u".", u"1", u"\r\r\n", u"\n\n"};
    return pieces;
}

// Includes NUL, so a text has to be handled by its length and not by a terminator, and unpaired
// surrogates. D800 drawn just before DC00 turns into the valid pair for U+10000.
inline const std::vector<char32_t> &soup() {
    static const std::vector<char32_t> points{
        'a',     'b',     'Z',     '@',      '0',    '5',     '_',     '.',     '\'',    ',',     ';',     ':',
        '"',     '-',     ' ',     '\t',     '\r',   '\n',    '\v',    '\f',    0x00,    0x1f,    0x7f,    0x85,
        0xa0,    0xad,    0xe9,    0x301,    0x5d0,  0x5f3,   0x5f4,   0x600,   0x627,   0x64b,   0x660,   0x903,
        0x93f,   0x94d,   0xe01,   0xe31,    0xe33,  0x1100,  0x1161,  0x11a8,  0x200b,  0x200c,  0x200d,  0x2028,
        0x2029,  0x2060,  0x3000,  0x3002,   0x3042, 0x30a2,  0x30fc,  0x4e00,  0xac00,  0xac01,  0xfe0f,  0xfeff,
        0xff76,  0xfffd,  0xffff,  0xd800,   0xdc00, 0xdbff,  0xdfff,  0x1f1eb, 0x1f1f7, 0x1f3fb, 0x1f468, 0x1f600,
        0x20000, 0xe0067, 0xe007f, 0x10ffff, 0xe000, 0x110bd, 0x1d167, 0x20e3};
    return points;
}

} // namespace detail

// A text of at least `length` UTF-16 code units (a little more where the last item overshoots).
inline std::u16string generate(Kind kind, uint32_t seed, size_t length) {
    // The factor is larger than the number of kinds, so nearby seeds do not share a stream: seed 1
    // with kind 2 gives 7921, seed 2 with kind 0 gives 15838. An enumerator inserted in the middle
    // changes the texts of those after it.
    Random random(seed * 7919u + uint32_t(kind));
    std::u16string text;
    // The length is tested between rounds only, so a picked item is never cut short; a length of 0
    // gives an empty text.
    while (text.size() < length) {
        // Each case must append at least one unit, or this loop would not end.
        switch (kind) {
        case Kind::AsciiProse:
            text += random.pick(detail::proseWords());
            text += random.pick(detail::proseSeparators());
            break;
        case Kind::AsciiCode: {
            // The seed decides the line endings of a whole text: seed 4 uses CR LF throughout,
            // seed 5 uses CR, and seed 6, a multiple of three, draws one of the three at each
            // break.
            static const std::vector<std::u16string> endings{u"\n", u"\r\n", u"\r"};
            text += random.pick(detail::codeTokens());
            // About 8 percent of the tokens end a line and indent the next, 55 percent are
            // followed by a space (60 of the remaining 92), and 37 percent touch the next token.
            if (random.percent(8))
                text += endings[seed % 3 == 0 ? random.below(3) : seed % 3] + (random.percent(50) ? u"    " : u"\t");
            else if (random.percent(60))
                text += u' ';
            break;
        }
        case Kind::MixedScripts:
            text += random.pick(detail::scriptWords());
            text += random.pick(detail::scriptSeparators());
            break;
        case Kind::Cjk: text += random.pick(detail::cjkWords()); break;
        case Kind::Thai: text += random.pick(detail::thaiWords()); break;
        case Kind::CombiningMarks:
            appendCodePoint(text, random.pick(detail::bases()));
            // Adds 0 to 3 marks; the count is drawn once, before the marks themselves.
            for (uint32_t n = random.below(4); n > 0; --n) appendCodePoint(text, random.pick(detail::marks()));
            break;
        case Kind::Emoji: text += random.pick(detail::emoji()); break;
        case Kind::LineBreakMix: text += random.pick(detail::lineBreakPieces()); break;
        case Kind::AlphabetScripts:
            text += random.pick(detail::alphabetItems());
            text += random.pick(detail::alphabetSeparators());
            break;
        case Kind::Soup:
            // One round in ten adds an arbitrary code unit from 0 to 0xFFFF, which reaches
            // characters no pool lists and may be half of a surrogate pair.
            if (random.percent(10))
                text.push_back(char16_t(random.below(0x10000)));
            else
                appendCodePoint(text, random.pick(detail::soup()));
            break;
        }
    }
    return text;
}

} // namespace countingtexts
