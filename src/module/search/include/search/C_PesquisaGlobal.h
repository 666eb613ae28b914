// The first-generation search dialog: the caller fills Query itself (with the
// parameter :WordSearch when it offers the search panel); a title click
// toggles the sort on the statement text.
#pragma once

#include "db/Query.h"

#include <QDialog>
#include <vector>

class QAction;
class QLineEdit;
class QMenu;
class QRadioButton;
class QToolButton;
namespace ui {
class DataGrid;
}

class TF_PesquisaGlobal : public QDialog {
public:
    explicit TF_PesquisaGlobal(QWidget* parent = nullptr);

    db::Query Query;
    int ResultField = 1;
    bool WordSearch = false;

    ui::DataGrid* DBGrid1;
    QWidget* Panel1;
    QLineEdit* Word_Search;
    QToolButton* B_Pesquisa;
    QRadioButton* RadioConteudo;
    QRadioButton* RadioIniciado;
    QRadioButton* RadioFinalizado;
    QToolButton* B_OK;
    QToolButton* B_Cancela;
    QMenu* PopupMenu1; // the grid's
    QAction* Pesquisar1;
    QAction* OK1;
    QAction* Cancela1;
    QMenu* PopupMenu2; // the panel's
    QAction* Localizar1;

    // The ResultField-th column of the row picked, or Null when cancelled.
    db::Value Open();
    // A column of the row last picked, counting from 1.
    db::Value GetResults(int index) const;

    void FormShow();
    void B_PesquisaClick();
    void Localizar1Click(); // search, then the grid takes the focus
    void B_OKClick();
    void B_CancelaClick();
    void DBGrid1TitleClick(const QString& campo);

    // The pattern bound to :WordSearch for the typed text and the current mode.
    QString Padrao() const;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::vector<db::Value> resultados_;
};

extern TF_PesquisaGlobal* F_PesquisaGlobal;
