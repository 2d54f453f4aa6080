// What a note's text storage tells its editor before each character replacement.
#pragma once

#include "platform/text/core/TextRange.h"

#include <QStringView>

class TextStorage;

// Implemented by the editor (a QObject) that keeps the line count of a note current.
class LineStatisticsEditor {
public:
    // currentText still holds the old characters; range is what `replacement` is about to replace.
    virtual void lineStatisticsWillReplace(const TextStorage &currentText, TextRange range,
                                           QStringView replacement) = 0;

protected:
    ~LineStatisticsEditor() = default;
};
