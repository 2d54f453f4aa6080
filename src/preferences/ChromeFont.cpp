// The system font sized in logical pixels.
#include "preferences/ChromeFont.h"

#include <QFontDatabase>

QFont ChromeFont::system(int size, QFont::Weight weight) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(size);
    font.setWeight(weight);
    return font;
}
