// Which lines a clean-up removes: blank ones, or repeats of an earlier line.
#pragma once

enum class LineCleanupKind { emptyLines, duplicateLines };
