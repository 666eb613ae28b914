// A temporary file beside the target, written and checked through its own
// descriptor, renamed over the target when complete. The descriptor holds a
// lock on the temporary file while the writer lives, which tells a live
// writer's file from a killed one's leftover.
#include "text/SafeTarget.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace text {

namespace {

QString quoted(const QString& path) {
    return QLatin1Char('"') + QDir::toNativeSeparators(path) + QLatin1Char('"');
}

QString systemText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

int closeChecked(int fd) {
    return ::close(fd) == 0 || errno == EINTR ? 0 : errno;
}

// Temporary files of killed writers to this target: ".name." and six letters
// or digits, as the temporary file is named, a plain file nobody holds.
void removeLeftovers(const QString& folder, const QString& name) {
    const QRegularExpression own(
        QStringLiteral("^\\.%1\\.[A-Za-z0-9]{6}$").arg(QRegularExpression::escape(name)));
    const QStringList candidates =
        QDir(folder).entryList({QLatin1Char('.') + name + QStringLiteral(".??????")},
                               QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString& candidate : candidates) {
        if (!own.match(candidate).hasMatch()) continue;
        const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + candidate);
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        // A live writer holds its lock until it has renamed the file.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.constData());
        ::close(fd);
    }
}

} // namespace

TargetError::TargetError(const QString& message, const QString& cause)
    : std::runtime_error((cause.isEmpty() ? message : message + QStringLiteral(": ") + cause).toStdString())
    , cause_(cause) {}

SafeTarget::SafeTarget(const QString& target)
    : target_(target) {
    const QFileInfo info(target);
    if (info.isSymLink() && info.exists()) target_ = info.canonicalFilePath();
    const QFileInfo real(target_);
    const QString folder = real.absolutePath();
    removeLeftovers(folder, real.fileName());
    QByteArray name =
        QFile::encodeName(folder + QStringLiteral("/.") + real.fileName() + QStringLiteral(".XXXXXX"));
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0)
        throw TargetError(
            QStringLiteral("Não foi possível gravar %1 (pasta %2)").arg(quoted(target_), quoted(folder)),
            systemText(errno));
    temp_ = QFile::decodeName(name);
    ::flock(fd_, LOCK_EX | LOCK_NB); // a new file: nobody else can hold it
}

SafeTarget::~SafeTarget() {
    if (committed_) return;
    if (fd_ >= 0) ::close(fd_);
    ::unlink(QFile::encodeName(temp_).constData());
}

void SafeTarget::fail(const QString& what, int error) const {
    throw TargetError(what.arg(quoted(target_)), systemText(error));
}

void SafeTarget::write(QByteArrayView bytes) {
    ownBytes_ = true;
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, data, size_t(left));
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(QStringLiteral("Não foi possível gravar %1"), errno);
        }
        if (n == 0) fail(QStringLiteral("Não foi possível gravar %1"), ENOSPC);
        // A short write leaves the rest for the next call, which tells why.
        data += n;
        left -= n;
        written_ += n;
    }
}

void SafeTarget::commit() {
    if (fd_ < 0) throw std::logic_error("SafeTarget: commit after a failed commit");
    const QString writing = QStringLiteral("Não foi possível gravar %1");
    // On disk before it replaces the old file, so a crash leaves one or the other.
    if (::fsync(fd_) != 0) fail(writing, errno);
    struct stat written {};
    if (::fstat(fd_, &written) != 0) fail(writing, errno);
    if (ownBytes_ && written.st_size != written_)
        throw TargetError(writing.arg(quoted(target_)),
                          QStringLiteral("%1 de %2 bytes no disco").arg(written.st_size).arg(written_));
    // A writer that opened the file by name must have written this very file.
    struct stat named {};
    const QByteArray from = QFile::encodeName(temp_);
    if (::stat(from.constData(), &named) != 0) fail(writing, errno);
    if (named.st_dev != written.st_dev || named.st_ino != written.st_ino)
        throw TargetError(writing.arg(quoted(target_)),
                          QStringLiteral("o arquivo temporário %1 foi trocado").arg(quoted(temp_)));

    const QByteArray to = QFile::encodeName(target_);
    struct stat old {};
    const mode_t mode = ::stat(to.constData(), &old) == 0 ? (old.st_mode & 07777) : newFileMode();
    if (::fchmod(fd_, mode) != 0) fail(QStringLiteral("Não foi possível ajustar as permissões de %1"), errno);
    // The lock lives on in a copy of the descriptor until the rename is done.
    const int lock = ::dup(fd_);
    const int closing = closeChecked(fd_);
    fd_ = -1;
    if (closing != 0) {
        if (lock >= 0) ::close(lock);
        fail(writing, closing);
    }
    if (std::rename(from.constData(), to.constData()) != 0) {
        const int error = errno;
        if (lock >= 0) ::close(lock);
        fail(writing, error);
    }
    committed_ = true;
    if (lock >= 0) ::close(lock);
    // The rename itself on disk; the file is in place either way.
    const QByteArray folder = QFile::encodeName(QFileInfo(target_).absolutePath());
    if (const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

} // namespace text
