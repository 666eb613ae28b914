// A library zsql can load through ZANTO_DB_EXTENSIONS: it gives every
// session a routine, the way the host's package library does.
#include "db/Session.h"

namespace {
const bool registered =
    (db::Session::addOpenHook([](db::Session& session) {
         session.registerRoutine(QStringLiteral("ZSQL_TESTE.PKG.DOBRO"), db::RoutineKind::Function,
                                 [](db::Session&, const std::vector<db::Value>& args) {
                                     return db::Value::integer(args.at(0).asInteger() * 2);
                                 });
     }),
     true);
}
