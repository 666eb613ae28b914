// A host database on disk is a folder of schema files. init marks the folder
// before it writes anything and removes the mark when the database is
// complete, so a run that failed or was killed half-way leaves a folder that
// is known for what it is: init may redo it, and other commands say so
// instead of failing on a missing table. The running init holds a lock on the
// mark, so a second one does not take its folder from under it.
#pragma once

#include <QString>

namespace hostfolder {

enum class State {
    Missing,      // nothing at the path
    File,         // a file, not a folder
    Empty,        // an empty folder
    Unfinished,   // marked, and no init is at work on it
    BeingCreated, // marked, and an init holds the mark
    Filled,       // a folder with something in it, and no mark
};

State inspect(const QString& path);

// Throws, with the message of the run's language, unless path holds a
// database that a command may open.
void requireDatabase(const QString& path);

// init's hold on its folder: marks it (creating it if needed), or takes over
// the mark of an unfinished run and clears what that run left. Throws when
// the folder is in use. complete() removes the mark; without it the mark
// stays, and the folder reads as Unfinished.
class InitMark {
public:
    explicit InitMark(const QString& folder);
    ~InitMark();
    InitMark(const InitMark&) = delete;
    InitMark& operator=(const InitMark&) = delete;

    void complete();

private:
    QString path_;
    int fd_ = -1;
};

} // namespace hostfolder
