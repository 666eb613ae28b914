// The generation-2 search dialog.
#pragma once

#include "search/PesquisaMarcadores.h"

class TF_PesquisaGlobal2 : public TF_PesquisaMarcadores {
public:
    explicit TF_PesquisaGlobal2(QWidget* parent = nullptr);

    // ResultField and DefaultField count from 1; a cancelled dialog returns a default-built value
    // instead of a column.
    db::Value Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style);

    QToolButton* B_Pesquisa;
};

extern TF_PesquisaGlobal2* F_PesquisaGlobal2;
