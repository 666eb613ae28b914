// The invoice side of the host schema registers its routines
// (F_DATAS_VENCIMENTO_NOTA_SAIDA, the ZANTO_FIS tax functions,
// CODIGO_NATUREZA/DESCRICAO_NATUREZA...) through this entry point, which
// installHostObjects calls when the invoice side is built.
#pragma once

namespace db {
class Session;
}

namespace hostdb {

void installInvoiceHostObjects(db::Session& session);

} // namespace hostdb
