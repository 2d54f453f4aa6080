// Loads the program's translations, so texts and plural forms follow the user's language.
#pragma once

#include <QLocale>

namespace Localization {
// Installs the translation for the locale's language, falling back to English plural forms.
// Idempotent; needs the application object.
void install(const QLocale &locale = QLocale());
} // namespace Localization
