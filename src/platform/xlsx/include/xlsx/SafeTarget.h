// Writing a file so that a failure never destroys what was there: the writer
// fills a temporary file beside the target, and only commit() renames it over
// the target, with the mode the old file had (or the one a new file gets).
// Without commit the temporary file is removed and the target is untouched.
#pragma once

#include <QString>
#include <stdexcept>

namespace xlsx {

class TargetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SafeTarget {
public:
    // Creates the temporary file; TargetError when the folder refuses it.
    explicit SafeTarget(const QString& target);
    ~SafeTarget();
    SafeTarget(const SafeTarget&) = delete;
    SafeTarget& operator=(const SafeTarget&) = delete;

    // The file to write: beside the target, so the rename stays on one disk.
    const QString& path() const { return temp_; }
    // The file that commit() replaces (a link's final file, not the link).
    const QString& target() const { return target_; }

    // Renames the written file over the target; TargetError on failure, and
    // then the target is as it was.
    void commit();

private:
    QString target_;
    QString temp_;
    bool committed_ = false;
};

} // namespace xlsx
