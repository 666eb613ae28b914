#include "HostRun.h"

#include "DatabaseFolder.h"
#include "db/Query.h"
#include "hostdb/HostSchema.h"

#include <QDir>
#include <stdexcept>

std::unique_ptr<db::Session> openHostDatabase(const QString& location, const QString& user) {
    if (!db::Session::isServerLocation(location)) hostfolder::requireDatabase(location);
    auto session = db::Session::open(location, false, user);
    hostdb::installHostObjects(*session);
    return session;
}

HostRun::HostRun(const HostOptions& options)
    : options_(options) {
    session_ = openHostDatabase(options.database, options.user);
    session_->execute(QStringLiteral("BEGIN ZANTO.PKG_ZANTO.SET_EMPRESA(:empresa); END;"),
                      {{QStringLiteral("empresa"), db::Value::integer(options.company)}});
    module_ = std::make_unique<ModuleLoader>(options.modulePath.isEmpty() ? ModuleLoader::defaultPath()
                                                                          : options.modulePath);
}

HostRun::~HostRun() {
    try {
        finish(false);
    } catch (...) {
        // Already failing: the command reports its own error.
    }
}

void HostRun::writeHandOverRows() {
    const QString folder = db::Session::isServerLocation(options_.database)
                               ? options_.database
                               : QDir(options_.database).absolutePath();
    const QList<QPair<QString, QString>> rows = {
        {QStringLiteral("LANGUAGE"), QString::number(options_.language)},
        {QStringLiteral("USER NAME"), options_.user},
        {QStringLiteral("DEFAULT COMPANY"), QString::number(options_.company)},
        {QStringLiteral("DATABASE PATH"), folder},
    };
    int order = 1;
    for (const auto& [name, value] : rows)
        session_->execute(QStringLiteral("insert into zanto.zanto_session (NAME, C_VALUE, N_VALUE) "
                                         "values (:name, :valor, :ordem)"),
                          {{QStringLiteral("name"), db::Value::text(QStringLiteral("*BDE*") + name)},
                           {QStringLiteral("valor"), db::Value::text(value)},
                           {QStringLiteral("ordem"), db::Value::integer(order++)}});
}

void HostRun::bindModule() {
    const bool handOverOnly = !session_->inTransaction();
    writeHandOverRows();
    module_->DBSync(nullptr, session_->handle(), nullptr);
    bound_ = true;
    // The rows were there for the module alone, which has read and deleted
    // them: the hand-over ends here, so it does not hold the write lock
    // through the whole run. It ends by rolling back, which leaves the same
    // tables and writes nothing; a commit would have to wait until no other
    // session reads the schema file, which a long report may do throughout.
    if (handOverOnly) session_->rollback();
}

void HostRun::finish(bool ok) {
    if (!module_) return;
    if (bound_) module_->LibExit();
    bound_ = false;
    module_.reset();
    if (ok)
        session_->commit();
    else
        session_->rollback();
}
