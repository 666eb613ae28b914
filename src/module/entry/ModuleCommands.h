// The commands the host reaches through zanto_module_command: what the module
// is bound to, its shared search windows over a statement the host gives, a
// statement run as a window's handler runs it, the batch report and the
// report's export dialog.
#pragma once

#include <QString>

struct ModuleCommandResult {
    int status; // ZantoCommandStatus
    QString text;
};

// Runs the named command over the bound session. Never throws: what the
// command cannot start for comes back as ZANTO_COMMAND_REFUSED and its reason.
ModuleCommandResult RunModuleCommand(const QString& command, const QString& request) noexcept;
