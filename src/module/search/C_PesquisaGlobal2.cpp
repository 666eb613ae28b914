/*
 * Sets up the shared marker dialog so that a lone hit does not close it, an empty value can be
 * searched from the button, and the window is centred when shown. Open hands its arguments to abre
 * with an empty order field, so abre writes no ORDER BY line of its own and the outer statement
 * stays unsorted until a title click adds one.
 */
#include "search/C_PesquisaGlobal2.h"

TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* parent)
    : TF_PesquisaMarcadores(Geracao{.operadores = OperadoresGeracao2(),
                                    .nomeGrade = "DBGrid1",
                                    .nomeBusca = "B_Pesquisa",
                                    .nomeEntradaBusca = "Busca1",
                                    .legendaBusca = QStringLiteral("&Pesquisar"),
                                    .dicaBusca = QString(),
                                    .buscaSoComTexto = false,
                                    .escondeRowid = false,
                                    .okComUmaLinha = false,
                                    .selecionaTexto = false,
                                    .centraliza = true,
                                    .menuNaJanela = true,
                                    .ordenaPeloTitulo = true},
                            parent)
    , B_Pesquisa(B_Busca) {
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
}

db::Value TF_PesquisaGlobal2::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                   pgStyle Style) {
    return abre(SQL, ResultField, DefaultField, DefaultOperator, Style, QString());
}
