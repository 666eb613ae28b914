// What the module is bound to, as a few lines of text (for the host's "info").
#pragma once

#include <QString>

QString ModuleInfoText();

// A parameter line as it may be shown: values of secrets are masked.
QString ShowableParameter(const QString& line);
