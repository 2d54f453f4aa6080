// Shows Errors to the user the standard way: a message box over the given window, if any.
#pragma once

#include "platform/core/Error.h"

#include <QList>

class QWidget;

namespace ErrorPresenter {
void present(const Error &error, QWidget *parent = nullptr);
// Several errors in one alert: a count as its text, each error's description listed below.
void presentAll(const QList<Error> &errors, QWidget *parent = nullptr);
// The text of a gathered alert: "12 files could not be opened".
QString summary(int count);
} // namespace ErrorPresenter
