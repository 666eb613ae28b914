// TF_Consult_Form5: its toolbar buttons, the search button's focus rule and
// the click-to-sort titles over the clause markers.
#include "forms/C_Consult_Form5.h"

#include "db/Query.h"
#include "ui/DataGrid.h"
#include "ui/Dialogs.h"
#include "ui/Guarded.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

namespace {
// Both markers are SQL comments, harmless to the statement. They are found by exact text, so a
// statement that carries its own must spell them the same way.
const QString whereMarker = QStringLiteral("/* Clausula WHERE */");
const QString orderByMarker = QStringLiteral("/* Clausula ORDER BY */");
} // namespace

TF_Consult_Form5::TF_Consult_Form5(QWidget* parent)
    : TF_Single_Form5(parent) {
    setObjectName(QStringLiteral("F_Consult_Form5"));
    setWindowTitle(QStringLiteral("F_Consult_Form5"));
    // Added to the present flags, since TF_Single_Form5 leaves the maximize button out.
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    B_Sair->setToolTip(QStringLiteral("Fechar a janela"));

    auto* divider = new QFrame(ToolBar1);
    divider->setObjectName(QStringLiteral("ToolButton1"));
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    divider->setFixedWidth(8);
    // The last item of the layout is the stretch, so count() - 1 inserts just before it. B_Sair is
    // already there, which puts the divider between it and the buttons added next.
    ToolBar1Layout->insertWidget(ToolBar1Layout->count() - 1, divider);
    ToolButton1 = divider;

    QStyle* s = style();
    B_Localiza = addToolButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                               QStringLiteral("Localiza um registro"),
                               s->standardIcon(QStyle::SP_FileDialogContentsView));
    b_detalhe = addToolButton(QStringLiteral("b_detalhe"), QStringLiteral("&Detalhes"),
                              QStringLiteral("Exibir detalhes do item selecionado"),
                              s->standardIcon(QStyle::SP_FileDialogDetailedView));
    b_imprime = addToolButton(QStringLiteral("b_imprime"), QStringLiteral("&Imprime"),
                              QStringLiteral("Imprimir os dados da consulta"),
                              s->standardIcon(QStyle::SP_DriveFDIcon));
    b_grafico = addToolButton(QStringLiteral("b_grafico"), QStringLiteral("&Gráfico"),
                              QStringLiteral("Exibir o gráfico da consulta"),
                              s->standardIcon(QStyle::SP_FileDialogListView));
    b_grafico->hide();

    connect(B_Localiza, &QToolButton::clicked, this, ui::guarded([this] { B_LocalizaClick(B_Localiza); }));
}

bool TF_Consult_Form5::PrintDialog1Execute(QPrinter& printer) {
    return ui::execPrintDialog(printer, this);
}

void TF_Consult_Form5::B_LocalizaClick(QObject*) {
    // No active control: the exit handler of a field being edited runs first.
    if (QWidget* w = focusWidget()) w->clearFocus();
}

void TF_Consult_Form5::CliqueTitulo(ui::DataGrid& grid, int Column) {
    db::Query* query = grid.query();
    const QString field = grid.fieldName(Column);
    if (!query || field.isEmpty()) return; // a column bound to no field has nothing to sort by
    // Lives to the end of the method, so the cursor is restored even if the query throws.
    const ui::BusyCursor hourglass;
    SortStatementByField(query->sql(), field);
    query->open();
}

// Rewrites the end of the statement in place. A one-line select sorted by DATA grows to four
// lines: select, WHERE marker, ORDER BY marker, clause. Sorting then by CHAVE finds the marker at
// index 2, cuts back to two lines and adds two again, so repeated clicks do not pile up clauses.
// Whatever follows the marker is lost.
void SortStatementByField(db::SqlLines& sql, const QString& fieldName) {
    int marker = 0; // the last line holding the marker; the first line never counts
    for (int i = 0; i < sql.size(); ++i)
        if (sql[i].contains(orderByMarker)) marker = i;
    if (marker > 0) {
        while (sql.size() > marker)
            sql.removeAt(sql.size() - 1);
    } else {
        sql.add(whereMarker);
    }
    sql.add(orderByMarker);
    QString quoted = fieldName;
    // Doubling keeps a quote inside the name from ending the identifier: A"B becomes "A""B". A
    // quoted name is matched with its case, so fieldName must come spelled as the database has it.
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    sql.add(QStringLiteral("ORDER BY \"") + quoted + QLatin1Char('"'));
}

// The slot holds the bare grid pointer; the connection ends when either the grid or this form is
// destroyed, so the pointer is not used after that.
void TF_Consult_Form5::attachTitleSort(ui::DataGrid* grid) {
    connect(grid, &ui::DataGrid::titleClicked, this,
            ui::guarded([this, grid](int column, const QString&) { CliqueTitulo(*grid, column); }));
}
