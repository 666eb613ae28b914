// The host packages, one installer per package file; installHostObjects
// calls them all on the session it is given.
#pragma once

#include "db/DatabaseError.h"
#include "db/Session.h"

#include <vector>

namespace hostdb {

void installPkgZanto(db::Session& session);          // GET/SET_EMPRESA, SET_NLS_PARAMETERS, PERMISSAO_EMPRESA
void installPkgErro(db::Session& session);           // MENSAGEM_ERRO
void installPkgInconsistencia(db::Session& session); // accounting inconsistencies and the online posting
void installPkgUltimaCompra(db::Session& session);   // last purchase and last sale

// PLS-00306 as the server reports a call with the wrong arguments.
inline void requireArguments(const char* routine, const std::vector<db::Value>& args, std::size_t count) {
    if (args.size() != count)
        throw db::DatabaseError(6553,
                                QStringLiteral("PLS-306: wrong number or types of arguments in call to '%1'")
                                    .arg(QLatin1String(routine)));
}

} // namespace hostdb
