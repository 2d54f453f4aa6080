// Shows an Error to the user the standard way: a message box over the given window, if any.
#pragma once

#include "platform/core/Error.h"

class QWidget;

namespace ErrorPresenter {
void present(const Error &error, QWidget *parent = nullptr);
}
