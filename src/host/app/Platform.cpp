#include "Platform.h"

#include <QByteArray>
#include <QDir>
#include <QtGlobal>
#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

bool hasDisplay() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

void prepareBatchPlatform(bool showsWindows) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !(showsWindows && hasDisplay()))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // Qt wants a folder only its user may enter; it warns about any other.
        const QByteArray folder =
            QDir::temp().filePath(QStringLiteral("zanto-runtime-%1").arg(getuid())).toLocal8Bit();
        struct stat info {};
        const bool usable = (mkdir(folder.constData(), 0700) == 0 || errno == EEXIST) &&
                            lstat(folder.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
                            info.st_uid == getuid() && (info.st_mode & 0777) == 0700;
        if (usable) {
            qputenv("XDG_RUNTIME_DIR", folder);
        } else {
            // Taken by someone else: a fresh one of our own.
            QByteArray fresh = QDir::temp().filePath(QStringLiteral("zanto-runtime-XXXXXX")).toLocal8Bit();
            if (mkdtemp(fresh.data())) qputenv("XDG_RUNTIME_DIR", fresh);
        }
    }
}
