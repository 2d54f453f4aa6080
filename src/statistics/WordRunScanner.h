// Counts words in runs of text whose units all have a known word class, exactly as ICU's root
// word rules segment them.
#pragma once

#include <QtGlobal>

// Letters, digits and ExtendNumLet ('_') chain in any order, and a middle character joins two
// letters ('.', '\'', MidLetter) or two digits ('.', '\'', ',', ';', MidNum), '"' two Hebrew
// letters; a word is such a chain. Extend and Format characters belong to the unit before them
// and are otherwise ignored. Other characters (':' '-', spaces, controls) end a chain and are never
// words. ICU gives a chain the status of the rules that match at its end, so a chain is not a word
// when it is a lone '_', when it ends in '_' followed by marks, or when it ends in a Hebrew letter,
// '\'' and marks. ASCII blocks take a vectorised path.
class WordRunScanner {
public:
    // Continues the run with `length` more code units, none of them wordclasses::Unproven.
    void feed(const char16_t *text, qsizetype length);
    // Ends the run (the text ends, or continues after a split where no rule reads across) and
    // returns the words of everything fed since the last finish.
    qint64 finish();
    // Words whose start has been seen so far in this run; an ending may still take one back.
    qint64 wordsSoFar() const { return m_words; }

private:
    quint16 m_previous = 0;       // class bits of the last unit fed that is not Extend or Format
    quint16 m_beforePrevious = 0; // and of the one before it
    bool m_marksAfterPrevious = false; // Extend or Format units followed m_previous
    qint64 m_words = 0;
};
