// The module's database object: a name every query reaches it by
// ("Data_Base", matched without regard to case), a driver name, a list of
// NAME=value parameters, and a session. It adopts a session opened elsewhere
// through its opaque handle, or opens one of its own from its parameters when
// a query needs one while it is unbound.
#pragma once

#include "db/Session.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace db {

class Query;

class Database {
public:
    explicit Database(const QString& databaseName = QStringLiteral("Data_Base"));
    ~Database(); // closes its datasets and its own session; never an adopted one

    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    QString databaseName() const;
    QString driverName() const;
    void setDriverName(const QString& name);

    // Parameters can only change while the database is not connected.
    QStringList params() const;
    void setParams(const QStringList& lines);
    QString param(const QString& name) const; // empty when missing

    // Adopts the session behind handle; a handle of another session manager
    // is refused with a DatabaseError. No after-connect step runs.
    void attach(void* handle);
    // Closes the datasets and lets go of the session: an adopted session
    // stays open, an own one is closed.
    void close();
    bool connected() const;
    bool adopted() const;

    // The session to run on: the adopted one, or an own one opened now from
    // the parameters (DATABASE PATH or SERVER NAME names the folder, USER NAME
    // the user), after which the after-connect handler runs.
    Session& session();

    std::function<void(Database&)> afterConnect;

    void closeDatasets();
    const std::vector<Query*>& datasets() const;

    // The database a query names: looked up among the live ones, without
    // regard to case.
    static Database* find(const QString& databaseName);

private:
    friend class Query;
    void addDataset(Query* q);
    void removeDataset(Query* q);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace db
