// Writing a user's file so that a failure never destroys what was there. The
// bytes go to a hidden temporary file beside the target (".name.XXXXXX"),
// every write and the final flush are checked and the written size is
// confirmed before commit() renames it over the target, with the mode the old
// file had (or the one a new file gets). Without commit the temporary file is
// removed and the target is untouched. A writer that was killed leaves its
// temporary file behind; the next SafeTarget for the same target removes it.
#pragma once

#include <QByteArrayView>
#include <QString>

#include <stdexcept>

namespace text {

// What failed, naming the target, then the system's cause.
class TargetError : public std::runtime_error {
public:
    TargetError(const QString& message, const QString& cause);
    // The system's own words ("No space left on device"); empty when none.
    const QString& cause() const { return cause_; }

private:
    QString cause_;
};

class SafeTarget {
public:
    // Removes leftovers of killed writers to the same target and creates the
    // temporary file; TargetError when the folder refuses it.
    explicit SafeTarget(const QString& target);
    ~SafeTarget();
    SafeTarget(const SafeTarget&) = delete;
    SafeTarget& operator=(const SafeTarget&) = delete;

    // The file being written: beside the target, so the rename stays on one
    // disk. Writers that open it by name (a library writing the file itself)
    // must check their own writes; write() checks each of its own.
    const QString& path() const { return temp_; }
    // The file that commit() replaces (a link's final file, not the link).
    const QString& target() const { return target_; }

    // Appends the bytes to the temporary file; TargetError when the system
    // takes fewer than all of them.
    void write(QByteArrayView bytes);

    // Flushes the temporary file to disk, confirms its size, and renames it
    // over the target; TargetError on failure, and then the target is as it
    // was.
    void commit();

private:
    [[noreturn]] void fail(const QString& what, int error) const;

    QString target_;
    QString temp_;
    int fd_ = -1;
    qint64 written_ = 0;
    bool ownBytes_ = false; // written through write(): their count is known
    bool committed_ = false;
};

} // namespace text
