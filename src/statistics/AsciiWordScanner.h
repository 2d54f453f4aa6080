// Counts words in runs of ASCII text exactly as ICU's root word rules segment them.
#pragma once

#include <QtGlobal>

// ICU's root classes for ASCII: letters A-Z a-z and '@'; digits; '_' (ExtendNumLet); '.' and '\''
// between letters or digits; ',' and ';' between digits. Letters, digits and '_' chain in any order
// and a middle character joins two letters or two digits, so a word is a maximal chain of these;
// every chain is a word except a lone '_'. Other characters (':' '-' '"', spaces, controls) end
// a chain and are never words.
class AsciiWordScanner {
public:
    // Continues the run with `length` more code units, all below 0x80.
    void feed(const char16_t *text, qsizetype length);
    // Ends the run (the text ends, or continues after a split where no rule reads across) and
    // returns the words of everything fed since the last finish.
    qint64 finish();
    // Words whose start has been seen so far in this run; a trailing '_' may still be taken back.
    qint64 wordsSoFar() const { return m_words; }

private:
    quint8 m_previous = 0;       // class bits of the last unit fed
    quint8 m_beforePrevious = 0; // and of the one before it
    qint64 m_words = 0;
};
