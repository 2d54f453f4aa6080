// The key-name table of the shortcut storage form.
#include "preferences/ShortcutKeyNames.h"

#include <array>

namespace {
// One pair of the table that both lookups scan, in opposite directions.
struct KeyName {
    char16_t key;
    const char16_t *name;
};

// Names must be lower case, because keyForName() lower-cases its input before comparing. Naming
// the plus key keeps it apart from the "+" that joins the parts of a storage form.
constexpr std::array<KeyName, 12> keyNames{{
    {u'+', u"plus"},
    {u'-', u"minus"},
    {u',', u"comma"},
    {u'.', u"period"},
    {u'/', u"slash"},
    {u';', u"semicolon"},
    {u'\'', u"quote"},
    {u'[', u"bracketleft"},
    {u']', u"bracketright"},
    {u'\\', u"backslash"},
    {u'`', u"backtick"},
    {u'=', u"equal"},
}};
} // namespace

QString ShortcutKeyNames::nameForKey(const QString &key) {
    // An empty or longer key matches no entry and is returned as it came.
    if (key.size() == 1)
        for (const KeyName &entry : keyNames)
            if (key.at(0) == QChar(entry.key)) return QStringView(entry.name).toString();
    return key;
}

QString ShortcutKeyNames::keyForName(const QString &name) {
    const QString lower = name.toLower();
    for (const KeyName &entry : keyNames)
        if (lower == QStringView(entry.name)) return QString(QChar(entry.key));
    return name;
}
