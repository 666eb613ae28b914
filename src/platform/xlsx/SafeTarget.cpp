// Temporary file beside the target, renamed over it on success.
#include "xlsx/SafeTarget.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace xlsx {

namespace {

// The cause comes from errno, so call this straight after the system call that failed.
QString systemError(const QString& what, const QString& path) {
    return QStringLiteral("%1 \"%2\": %3")
        .arg(what, QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(errno)));
}

mode_t newFileMode() {
    // The mask can only be read by setting it, so it is put back at once. With a mask of 022 a new
    // file gets 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

SafeTarget::SafeTarget(const QString& target)
    : target_(target) {
    const QFileInfo info(target);
    // Without this the rename would put a plain file where the link was. Only a link whose target
    // exists is followed.
    if (info.isSymLink() && info.exists()) target_ = info.canonicalFilePath();
    const QFileInfo real(target_);
    QTemporaryFile temp(real.absolutePath() + QStringLiteral("/.") + real.fileName() +
                        QStringLiteral(".XXXXXX"));
    // The file must outlive this local object. From here on the destructor removes it unless
    // commit() has renamed it.
    temp.setAutoRemove(false);
    if (!temp.open())
        throw TargetError(QStringLiteral("Não foi possível criar um arquivo na pasta \"%1\": %2")
                              .arg(QDir::toNativeSeparators(real.absolutePath()), temp.errorString())
                              .toStdString());
    temp_ = temp.fileName();
}

SafeTarget::~SafeTarget() {
    if (!committed_) QFile::remove(temp_);
}

void SafeTarget::commit() {
    const QByteArray from = QFile::encodeName(temp_);
    const QByteArray to = QFile::encodeName(target_);
    struct stat old {};
    // QTemporaryFile creates its file for the owner alone, so without a chmod to this mode other
    // users would lose access to a file they could read before.
    const mode_t mode = ::stat(to.constData(), &old) == 0 ? (old.st_mode & 07777) : newFileMode();
    // On disk before it replaces the old file, so a crash leaves one or the other.
    if (const int fd = ::open(from.constData(), O_RDONLY); fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    if (::chmod(from.constData(), mode) != 0)
        throw TargetError(systemError(QStringLiteral("Não foi possível ajustar"), temp_).toStdString());
    if (std::rename(from.constData(), to.constData()) != 0)
        throw TargetError(systemError(QStringLiteral("Não foi possível gravar"), target_).toStdString());
    // A throw above leaves this false, and the destructor then removes the temporary file.
    committed_ = true;
}

} // namespace xlsx
