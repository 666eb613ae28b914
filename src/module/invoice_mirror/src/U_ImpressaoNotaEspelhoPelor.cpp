// The pelor invoice mirror: quintavell's rules on a longer form of 100 lines
// by 165 columns at 8 lines per inch, without the company lines.
#include "U_Espelho_Familia_Bremoza.h"
#include "invoice_mirror/Layouts.h"

namespace {

// Builds the cell table for this form and runs the shared TFamiliaBremoza layout with it, so a
// value left unset here keeps the default declared in TPosicoesBremoza.
TPosicoesBremoza posicoesPelor() {
    TPosicoesBremoza p;
    p.linhasPagina = 100;
    p.colunasPagina = 165;
    p.lpp = 8;
    p.imprimeEmpresa = false;
    p.linhaNota = 1;
    p.colunaNota = 127;
    p.colunaNatureza = 12;
    p.colunaCodigoNatureza = 58;
    p.linhaCliente1 = 15;
    p.colunasCliente1 = {12, 110, 149};
    p.linhaCliente2 = 18;
    p.colunasCliente2 = {12, 86, 120, 149};
    p.linhaCliente3 = 20;
    p.colunasCliente3 = {12, 66, 97, 104};
    p.linhaItens = 31;
    p.colunasItem = {11, 20, 79, 86, 91, 99, 109, 124, 145, 157};
    p.linhaTotais1 = 58;
    p.linhaTotais2 = 61;
    p.colunasTotais = {23, 52, 83, 111, 141};
    p.linhaTransportadora1 = 65;
    p.colunasTransportadora1 = {12, 101, 106, 133};
    p.linhaTransportadora2 = 67;
    p.colunasTransportadora2 = {12, 87, 127, 133};
    p.linhaVolumes = 70;
    p.colunasVolumes = {15, 25, 59, 120, 141};
    p.linhaResumo = 75;
    p.linhaPauta = 74;
    p.linhaPedido = 80;
    p.linhaRomaneio = 81;
    p.linhaVencimento = 82;
    p.linhaRepresentante = 83;
    p.linhaMotorista = 84;
    // These three default to true, so they must be cleared here or this form takes the bremoza
    // branches.
    p.linhasSuframa = false;
    p.quantidadeFaturada = false;
    p.fechoObservacoes = false;
    return p;
}

} // namespace

void impressaonotaespelhopelor(TF_Espelho_Nota_Saida* Form) {
    TFamiliaBremoza layout{posicoesPelor()};
    ExecutaEspelho(Form, layout);
}
