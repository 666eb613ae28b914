// The module's shared windows opened on demand over the bound session, so a
// person can try them from the host: the four searches and both paths of the
// error handler.
#pragma once

#include <QString>
#include <QStringList>

// The names TryWindow knows, in menu order.
QStringList TryWindowNames();

// Opens the named window over the bound session (the caller checks it is bound) and returns what it gave
// back, as text ("" for the error paths, "(cancelada)" for a cancelled search).
QString TryWindow(const QString& name);
