/*
 * Runs the shared marker dialog with the Geracao5 settings unchanged and passes the caller's
 * OrderField on, so the first result can already come sorted.
 */
#include "search/C_PesquisaGlobal5.h"

TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* parent)
    : TF_PesquisaMarcadores(Geracao5(), parent)
    , B_Localiza(B_Busca) {
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
}

db::Value TF_PesquisaGlobal5::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                   pgStyle Style, const QString& OrderField) {
    return abre(SQL, ResultField, DefaultField, DefaultOperator, Style, OrderField);
}
