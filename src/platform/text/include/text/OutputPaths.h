// Where a command may not write the files it was asked for: into the folder
// of the database it works on (over a schema file, a journal, or beside them),
// onto a file of that folder by another name (a link), or twice to one file.
// Paths are compared as the system resolves them: links followed, and files
// that exist by device and inode.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <sys/stat.h>

namespace text {

struct Output {
    QString option; // "--pdf", as the user wrote it
    QString path;   // empty: not asked for
};

// Why outputs must not be written; the caller words it in its own language.
struct OutputRefusal {
    enum class Why { None, SameFile, InDatabaseFolder };
    Why why = Why::None;
    QString option;      // the refused output's option
    QString otherOption; // SameFile: the option that named the file first
    QString path;        // as the user gave it
    explicit operator bool() const { return why != Why::None; }
};

// The first reason to refuse the outputs, Why::None when they may be
// written. databaseFolder may be empty or name no folder (a server's
// address): then only repeats are refused.
OutputRefusal refusedOutputs(const QList<Output>& outputs, const QString& databaseFolder);

// What a file looked like before a run, to tell afterwards whether the run
// wrote it (in place, or by renaming a new file over it).
class FileMark {
public:
    explicit FileMark(const QString& path);
    bool written() const;

private:
    std::optional<struct stat> look() const;
    QByteArray path_;
    std::optional<struct stat> before_;
};

} // namespace text
