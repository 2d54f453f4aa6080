#!/usr/bin/env python3
"""Writes the deterministic texts of the counting benchmark: English prose or mixed scripts, UTF-8."""
import random
import sys

ENGLISH = """the of and to in is was that for it with as his on be at by had not are but from or have an
they which one you were her all she there would their we him been has when who will more no if out so said
what up its about into than them can only other new some could time these two may then do first any my now
such like our over man me even most made after also did many before must through back years where much your
way well down should because each just those people Mr how too little state good very make world still own
see men work long get here between both life being under never day same another know while last might us
great old year off come since against go came right used take three don't it's can't I'm we'll they're
1,000 3.14 42 1999 e-mail user@example.com U.S. e.g. well-known state-of-the-art""".split()

SCRIPTS = [
    "café naïve façade Über señor Ærøskøbing déjà vu crème brûlée".split(),
    "Ελλάδα λόγος φιλοσοφία αλήθεια θάλασσα ουρανός".split(),
    "привет мир язык человек время жизнь дело".split(),
    "مرحبا السلام كتاب مدرسة جامعة كِتَابٌ ١٢٣".split(),
    "שלום עולם ספר צה״ל בית ילד".split(),
    "नमस्ते हिन्दी भाषा क्षत्रिय विद्यालय".split(),
    ["漢字を書く", "日本語の文章", "東京タワー", "ひらがなとカタカナ", "中文文本处理", "数据结构"],
    ["ภาษาไทยเป็นภาษา", "สวัสดีครับ", "ประเทศไทย", "กรุงเทพมหานคร"],
    "한국어 안녕하세요 대한민국 서울특별시".split(),
    ["👍🏽", "👨‍👩‍👧", "🇫🇷", "🇯🇵", "😀", "1️⃣", "❤️"],
    "the quick brown fox jumps over lazy dog 2024 3.14".split(),
]


def english(rng, size):
    out, length, line = [], 0, 0
    sentence_start = True
    while length < size:
        word = rng.choice(ENGLISH)
        if sentence_start:
            word = word[:1].upper() + word[1:]
            sentence_start = False
        if rng.random() < 0.0003:
            word = rng.choice(["café", "naïve", "—", "“quoted”", "it’s"])
        piece = word
        r = rng.random()
        if r < 0.07:
            piece += "."
            sentence_start = True
        elif r < 0.12:
            piece += ","
        elif r < 0.125:
            piece += ";"
        if line + len(piece) > 72:
            out.append("\n")
            length += 1
            line = 0
            if rng.random() < 0.12:
                out.append("\n")
                length += 1
        elif line:
            out.append(" ")
            length += 1
            line += 1
        out.append(piece)
        length += len(piece.encode())
        line += len(piece)
    return "".join(out)


def mixed(rng, size):
    out, length, line = [], 0, 0
    while length < size:
        piece = rng.choice(rng.choice(SCRIPTS))
        if line > 60:
            out.append("\n")
            length += 1
            line = 0
        elif line:
            out.append(" " if rng.random() < 0.9 else "、")
            length += 1
            line += 1
        out.append(piece)
        length += len(piece.encode())
        line += len(piece)
    return "".join(out)


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ("english", "mixed"):
        sys.exit("usage: generate_counting_texts.py english|mixed MEGABYTES OUTPUT")
    kind, megabytes, output = sys.argv[1], float(sys.argv[2]), sys.argv[3]
    rng = random.Random(20240611)
    block = 1 << 20
    total = int(megabytes * 1_000_000)
    written = 0
    with open(output, "w", encoding="utf-8", newline="") as f:
        while written < total:
            text = (english if kind == "english" else mixed)(rng, min(block, total - written))
            if not text.endswith("\n"):
                text += "\n"
            f.write(text)
            written += len(text.encode())


main()
