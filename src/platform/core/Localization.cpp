// Translations live in the binary under :/translations/quillet_<language>.qm.
#include "platform/core/Localization.h"

#include <QCoreApplication>
#include <QTranslator>

// Q_INIT_RESOURCE must be used outside any namespace.
static void initTranslations() { Q_INIT_RESOURCE(quillet_translations); }

namespace Localization {

void install(const QLocale &locale) {
    initTranslations();
    static QTranslator *installed = nullptr;
    // The pointer is set only after a successful load, so a call that came too early or found no
    // file can be repeated.
    if (installed || !QCoreApplication::instance()) return;
    auto *translator = new QTranslator(QCoreApplication::instance());
    // The lookup goes from the full locale name to shorter ones: for de_AT, quillet_de_AT and then
    // quillet_de.
    if (!translator->load(locale, QStringLiteral("quillet"), QStringLiteral("_"), QStringLiteral(":/translations")) &&
        !translator->load(QStringLiteral(":/translations/quillet_en.qm"))) {
        delete translator;
        return;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
}

} // namespace Localization
