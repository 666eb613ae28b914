/*
 * Tells what state a database folder is in and guards its creation with a mark file. inspect
 * combines the mark's existence with a lock on it: a mark that is locked means an init at work,
 * one without a lock means an init that ended early. requireDatabase turns every state but Filled
 * into an error, while InitMark takes the lock, clears leftovers and keeps the lock until complete
 * or destruction.
 */
#include "DatabaseFolder.h"

#include "hostmessages/Messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/file.h>
#include <unistd.h>

namespace hostfolder {

namespace {

const char* const kMarkName = "INIT_UNFINISHED";

QString markPath(const QString& folder) {
    return QDir(folder).filePath(QString::fromLatin1(kMarkName));
}

[[noreturn]] void fail(hostmsg::Msg id, const QString& path) {
    throw std::runtime_error(hostmsg::text(id, {path}).toStdString());
}

// What a run of init writes into its folder: the schema files and SQLite's
// companions of them.
bool writtenByInit(const QString& name) {
    // Matches on the end of the name, so "x.db-wal" counts whatever stands before the suffix.
    for (const char* suffix : {".db", ".db-journal", ".db-wal", ".db-shm"})
        if (name.endsWith(QLatin1String(suffix))) return true;
    return name == QLatin1String(kMarkName);
}

} // namespace

State inspect(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return State::Missing;
    if (!info.isDir()) return State::File;
    const QString mark = markPath(path);
    if (!QFileInfo::exists(mark)) return QDir(path).isEmpty() ? State::Empty : State::Filled;
    // Close-on-exec matters because a flock belongs to the open file: a child process inheriting
    // it would keep the lock alive.
    const int fd = ::open(QFile::encodeName(mark).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return State::Unfinished;
    // A shared lock fails only against an exclusive one, so several inspections do not disturb
    // each other. Being refused with EWOULDBLOCK is the sign of a running init.
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held ? State::BeingCreated : State::Unfinished;
}

void requireDatabase(const QString& path) {
    switch (inspect(path)) {
    case State::Missing:
    case State::Empty:
        // fail never returns, so the cases do not run into one another.
        fail(hostmsg::Msg::DatabaseMissing, path);
    case State::File:
        fail(hostmsg::Msg::DatabaseIsAFile, path);
    case State::Unfinished:
        fail(hostmsg::Msg::DatabaseUnfinished, path);
    case State::BeingCreated:
        fail(hostmsg::Msg::DatabaseBeingCreated, path);
    case State::Filled:
        return; // opening tells what is missing in it
    }
}

InitMark::InitMark(const QString& folder)
    : path_(markPath(folder)) {
    // Has to come before the lock is taken: inspect opens the mark anew and would take this
    // object's own lock for another init's.
    const State state = inspect(folder);
    if (state == State::File) fail(hostmsg::Msg::DatabaseIsAFile, folder);
    if (state == State::BeingCreated) fail(hostmsg::Msg::DatabaseBeingCreated, folder);
    if (state == State::Filled) fail(hostmsg::Msg::InitNotEmpty, folder);
    if (state == State::Missing) QDir().mkpath(folder); // when it cannot, the mark's open says why
    // Opened without truncation, since the mark may belong to another init until the lock below is
    // won.
    fd_ = ::open(QFile::encodeName(path_).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0)
        throw std::runtime_error(
            QStringLiteral("%1: %2").arg(path_, QString::fromLocal8Bit(strerror(errno))).toStdString());
    // Another init may have taken the mark since inspect looked, so the lock decides.
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd_);
        fd_ = -1;
        fail(hostmsg::Msg::DatabaseBeingCreated, folder);
    }
    // An unfinished run's files go; anything else in the folder is not ours.
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (writtenByInit(name) && name != QLatin1String(kMarkName)) QFile::remove(dir.filePath(name));
    const QByteArray why = hostmsg::text(hostmsg::Msg::DatabaseUnfinished, {folder}).toUtf8() + '\n';
    // The text is flushed to disk before the constructor returns, and so before init creates its
    // first database file.
    if (::ftruncate(fd_, 0) != 0 || ::write(fd_, why.constData(), size_t(why.size())) != why.size() ||
        ::fsync(fd_) != 0)
        throw std::runtime_error(
            QStringLiteral("%1: %2").arg(path_, QString::fromLocal8Bit(strerror(errno))).toStdString());
}

// Closing releases the lock but leaves the file, so the folder then reads as Unfinished.
InitMark::~InitMark() {
    if (fd_ >= 0) ::close(fd_);
}

void InitMark::complete() {
    // Removed while the lock is still held, so no other process finds the mark unlocked and takes
    // the finished database for an abandoned one.
    if (::unlink(QFile::encodeName(path_).constData()) != 0)
        throw std::runtime_error(
            QStringLiteral("%1: %2").arg(path_, QString::fromLocal8Bit(strerror(errno))).toStdString());
    ::close(fd_);
    fd_ = -1;
}

} // namespace hostfolder
