// One run of the host against a database: it opens its session, loads the
// module, hands the session over (hand-over rows, then DBSync), lets a command
// work, and at the end releases the module and commits or rolls back.
#pragma once

#include "ModuleLoader.h"
#include "db/Session.h"

#include <QString>
#include <memory>

struct HostOptions {
    QString database;
    QString user = QStringLiteral("ZANTO");
    int language = 1;
    int company = 1;
    QString modulePath; // empty: beside the executable
};

class HostRun {
public:
    explicit HostRun(const HostOptions& options);
    ~HostRun(); // releases and rolls back what was not finished

    db::Session& session() { return *session_; }
    ModuleLoader& module() { return *module_; }

    // Writes the session hand-over rows and calls DBSync.
    void bindModule();
    // LibExit, unload, then commit (ok) or roll back.
    void finish(bool ok);

private:
    void writeHandOverRows();
    HostOptions options_;
    std::unique_ptr<db::Session> session_;
    std::unique_ptr<ModuleLoader> module_;
    bool bound_ = false;
};

// Opens a host database folder with the host's routines installed.
std::unique_ptr<db::Session> openHostDatabase(const QString& location, const QString& user);
