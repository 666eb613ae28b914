#include "search/C_PesquisaGlobal2.h"

TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* parent)
    : TF_PesquisaMarcadores(Geracao{OperadoresGeracao2(), "B_Pesquisa", QStringLiteral("&Pesquisar"),
                                    QString(), false, false, false, false, true},
                            parent)
    , B_Pesquisa(B_Busca) {
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
}

db::Value TF_PesquisaGlobal2::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                   pgStyle Style) {
    return abre(SQL, ResultField, DefaultField, DefaultOperator, Style, QString());
}
