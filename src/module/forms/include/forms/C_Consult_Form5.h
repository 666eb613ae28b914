// TF_Consult_Form5: the consultation window of the family, with search,
// detail, print and chart buttons and grids sorted by a click on a title.
#pragma once

#include "forms/C_Form5.h"

class QPrinter;

namespace db {
class SqlLines;
}
namespace ui {
class DataGrid;
}

// The statement rewrite of a title click: everything from the last ORDER BY
// marker line (not the first line) on is replaced by the marker and an
// ascending ORDER BY on the quoted field; without such a line the WHERE
// marker is appended first.
void SortStatementByField(db::SqlLines& sql, const QString& fieldName);

class TF_Consult_Form5 : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_Consult_Form5(QWidget* parent = nullptr);

    QWidget* ToolButton1; // divider
    QToolButton* B_Localiza;
    QToolButton* b_detalhe;
    QToolButton* b_imprime;
    QToolButton* b_grafico;

    // PrintDialog1: true when the user accepted; the printer holds the choice.
    bool PrintDialog1Execute(QPrinter& printer);

    virtual void B_LocalizaClick(QObject* Sender);
    // Re-sorts the grid's query by the clicked column, always ascending.
    void CliqueTitulo(ui::DataGrid& grid, int Column);
    // Connects the grid's title clicks to CliqueTitulo.
    void attachTitleSort(ui::DataGrid* grid);
};
