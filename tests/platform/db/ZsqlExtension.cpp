// A library zsql can load through ZANTO_DB_EXTENSIONS: it installs a routine
// in the session zsql opens, the way the host's package library does.
#include "db/Session.h"

extern "C" __attribute__((visibility("default"))) void zanto_install_routines(db::Session& session) {
    session.registerRoutine(QStringLiteral("ZSQL_TESTE.PKG.DOBRO"), db::RoutineKind::Function,
                            [](db::Session&, const std::vector<db::Value>& args) {
                                return db::Value::integer(args.at(0).asInteger() * 2);
                            });
}
