/*
 * Works out from the environment whether Qt has a screen to draw on, and sets the platform and
 * runtime folder for runs that need none. Each check reads the variables afresh, so what
 * prepareBatchPlatform writes shows in later calls of wantsScreen and silentDisplay. Only
 * silentDisplay opens a connection to the display; hasDisplay looks at the variables alone.
 */
#include "Platform.h"

#include <QByteArray>
#include <QDir>
#include <QtGlobal>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

bool hasDisplay() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

bool wantsScreen() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    return !platform.startsWith("offscreen") && !platform.startsWith("minimal");
}

namespace {

bool waylandAnswers(const QByteArray& display) {
    // A compositor listens on $XDG_RUNTIME_DIR/$WAYLAND_DISPLAY, or on the
    // absolute path it names.
    const QByteArray path = display.startsWith('/') ? display : qgetenv("XDG_RUNTIME_DIR") + '/' + display;
    sockaddr_un address{};
    // Leaves room for the closing zero, which the zeroed struct supplies: where sun_path has 108
    // bytes, a path of 107 fits and one of 108 counts as no answer.
    if (size_t(path.size()) >= sizeof address.sun_path) return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

} // namespace

QString silentDisplay() {
    const QByteArray x = qgetenv("DISPLAY");
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    // With both displays set and no platform chosen, the X display is the one probed.
    if (platform.startsWith("wayland") || (x.isEmpty() && !wayland.isEmpty()))
        return wayland.isEmpty() || waylandAnswers(wayland) ? QString() : QString::fromLocal8Bit(wayland);
    if (x.isEmpty()) return {};
    // The X server must accept us, which a bare socket would not tell.
    xcb_connection_t* connection = xcb_connect(x.constData(), nullptr);
    // xcb_connect returns an object even when it fails, so the error has to be asked for and the
    // object released either way.
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers ? QString() : QString::fromLocal8Bit(x);
}

void prepareBatchPlatform(bool showsWindows) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !(showsWindows && hasDisplay()))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // Qt wants a folder only its user may enter; it warns about any other.
        const QByteArray folder =
            QDir::temp().filePath(QStringLiteral("zanto-runtime-%1").arg(getuid())).toLocal8Bit();
        // lstat does not follow a symbolic link, so a link under this name fails the folder test.
        // A folder left by an earlier run is reused only with our owner and mode 0700.
        struct stat info {};
        const bool usable = (mkdir(folder.constData(), 0700) == 0 || errno == EEXIST) &&
                            lstat(folder.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
                            info.st_uid == getuid() && (info.st_mode & 0777) == 0700;
        if (usable) {
            qputenv("XDG_RUNTIME_DIR", folder);
        } else {
            // Taken by someone else: a fresh one of our own.
            QByteArray fresh = QDir::temp().filePath(QStringLiteral("zanto-runtime-XXXXXX")).toLocal8Bit();
            // mkdtemp fills in the XXXXXX in place and creates the folder with mode 0700; if it
            // fails, the variable stays unset.
            if (mkdtemp(fresh.data())) qputenv("XDG_RUNTIME_DIR", fresh);
        }
    }
}
