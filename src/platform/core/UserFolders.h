// The per-user folders where the program keeps its settings and its data.
#pragma once

#include <QString>

namespace UserFolders {
// The program's folder among the user's configuration folders ($XDG_CONFIG_HOME/Quillet).
QString configuration();
// The program's folder among the user's data folders ($XDG_DATA_HOME/Quillet).
QString data();
} // namespace UserFolders
