// Construction of attributed strings.
#include "platform/text/core/AttributedString.h"

// The single run starts at 0 and its length counts UTF-16 units.
AttributedString::AttributedString(const QString &plainText, const TextAttributes &attributes) : text(plainText) {
    if (!text.isEmpty()) runs.append({{0, text.size()}, attributes});
}
