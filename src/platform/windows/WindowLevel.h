// How high a window sits among the windows of the desktop.
#pragma once

enum class WindowLevel { normal, floating };
