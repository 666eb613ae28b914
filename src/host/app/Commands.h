// The host's commands: init, info, mirror, report, gui, soap.
#pragma once

#include <QStringList>
#include <QTextStream>

// Runs the command named by args[0]; returns the exit code: 0 done, 1 failed,
// 2 a command line that was refused (the reason and the command's usage are
// on err). Throws on failures whose text the caller prints.
int runCommand(const QStringList& args, int& argc, char** argv, QTextStream& out, QTextStream& err);
