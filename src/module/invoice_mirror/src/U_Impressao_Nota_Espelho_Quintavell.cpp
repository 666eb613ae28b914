// The quintavell invoice mirror: bremoza's cells, every item a product row,
// the weight always in the billing column, no closing of the observations.
#include "U_Espelho_Familia_Bremoza.h"
#include "invoice_mirror/Layouts.h"

namespace {

TPosicoesBremoza posicoesQuintavell() {
    TPosicoesBremoza p;
    p.linhasSuframa = false;
    p.quantidadeFaturada = false;
    p.fechoObservacoes = false;
    return p;
}

} // namespace

void impressao_nota_espelho_quintavell(TF_Espelho_Nota_Saida* Form) {
    TFamiliaBremoza layout{posicoesQuintavell()};
    ExecutaEspelho(Form, layout);
}
