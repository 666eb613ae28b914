/*
 * Runs a program to its end and returns its exit code and output, in an environment copied from
 * the test's own and adjusted for the host. Failures to start, finish or exit normally share the
 * code -1.
 */
#include "HostProcess.h"

#include <QProcess>

namespace testsupport {

QString hostProgram() {
    return qEnvironmentVariable("ZANTO_BIN_DIR") + QStringLiteral("/zanto-host");
}

QProcessEnvironment hostEnvironment(bool onAServer) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removing the variables, rather than emptying them, leaves the program as if they were never
    // set.
    if (onAServer)
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"})
            env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("LD_LIBRARY_PATH"), qEnvironmentVariable("ZANTO_BIN_DIR"));
    env.insert(QStringLiteral("ZANTO_ROLE_PASSWORD"), QStringLiteral("demo-role"));
    return env;
}

HostRun runProgram(const QString& program, const QStringList& args, const QProcessEnvironment& env) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    // A program that never ran must not read as exit code 0.
    if (!p.waitForStarted()) return {-1, {}, program + QStringLiteral(" did not start: ") + p.errorString()};
    if (!p.waitForFinished(600000)) {
        p.kill();
        // Waits again so the killed process has ended before its output is collected.
        p.waitForFinished();
        return {-1, QString::fromUtf8(p.readAllStandardOutput()),
                program + QStringLiteral(" did not finish in ten minutes")};
    }
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const QString err = QString::fromUtf8(p.readAllStandardError());
    // After a crash exitCode() is not meaningful, hence -1.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, out, err};
}

} // namespace testsupport
