// zanto-host started the way a person or a scheduled job starts it: the built
// program beside its libraries, the role's password from the environment.
#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace testsupport {

struct HostRun {
    int exitCode = -1; // -1: did not start, crashed or did not finish
    QString out;
    QString err;
};

// The zanto-host of this build.
QString hostProgram();

// onAServer: no display, no platform chosen, no runtime folder.
QProcessEnvironment hostEnvironment(bool onAServer = false);

// Runs program (a copy of zanto-host, say) to its end.
HostRun runProgram(const QString& program, const QStringList& args, const QProcessEnvironment& env);

inline HostRun runProgram(const QString& program, const QStringList& args, bool onAServer = false) {
    return runProgram(program, args, hostEnvironment(onAServer));
}

inline HostRun runHost(const QStringList& args, bool onAServer = false) {
    return runProgram(hostProgram(), args, onAServer);
}

} // namespace testsupport
