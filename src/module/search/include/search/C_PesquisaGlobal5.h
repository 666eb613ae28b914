// The generation-5 search dialog.
#pragma once

#include "search/PesquisaMarcadores.h"

class TF_PesquisaGlobal5 : public TF_PesquisaMarcadores {
public:
    explicit TF_PesquisaGlobal5(QWidget* parent = nullptr);

    // The ResultField-th column (counting from 1) of the row picked, or Null
    // when the dialog was cancelled.
    db::Value Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                   const QString& OrderField = {});

    QToolButton* B_Localiza;
};

extern TF_PesquisaGlobal5* F_PesquisaGlobal5;
