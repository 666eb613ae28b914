// The search dialog that wraps the caller's statement and rewrites its filter
// and sort between the clause markers. Generations 2 and 5 are this dialog
// with a few differences of their own.
#pragma once

#include "db/Query.h"
#include "search/PainelPesquisa.h"
#include "search/TiposPesquisa.h"

#include <QDialog>

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QRadioButton;
class QToolButton;
namespace ui {
class DataGrid;
}

class TF_PesquisaMarcadores : public QDialog {
public:
    db::Query Query;
    ui::DataGrid* DBGrid1;
    PainelPesquisa* Panel1;
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QLineEdit* Word_Search;
    QRadioButton* RadioMaiuscula;
    QRadioButton* RadioMinuscula;
    QRadioButton* RadioIdentico;
    QToolButton* B_OK;
    QToolButton* B_Cancela;
    QToolButton* B_Busca; // B_Localiza in generation 5, B_Pesquisa in generation 2
    QMenu* PopupMenu1;
    QAction* Busca1; // "&Localizar" / "&Pesquisar", F3
    QAction* OK1;
    QAction* Cancela1;
    QMenu* PopupMenu2;
    QAction* Localizar2;
    int Tag = 0;

    QString Predicado(const QString& operador, const QString& valor);

    // Rewrites the filter, runs the statement again and, where the generation
    // says so, takes a single row found as the answer.
    void BuscaClick();
    void Localizar2Click(); // search, then the grid takes the focus
    void B_OKClick();
    void B_CancelaClick();
    void DBGrid1TitleClick(const QString& campo);

protected:
    struct Geracao {
        QStringList operadores;
        const char* nomeGrade;        // the grid's object name
        const char* nomeBusca;        // the search button's
        const char* nomeEntradaBusca; // its entry in the grid's menu
        QString legendaBusca;
        QString dicaBusca;
        bool buscaSoComTexto; // the search button waits for a typed value
        bool escondeRowid;
        bool okComUmaLinha;
        bool selecionaTexto; // the edit box takes the focus with its text selected
        bool centraliza;
        bool menuNaJanela;     // the grid's menu also opens over the rest of the window
        bool ordenaPeloTitulo; // a title click sorts on its column
    };
    static Geracao Geracao5();
    TF_PesquisaMarcadores(const Geracao& geracao, QWidget* parent);

    db::Value abre(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                   const QString& OrderField);

    // What a search checks first, and how it writes the filter: the typed
    // value compared with the chosen column, between the markers.
    virtual bool podeBuscar() { return true; }
    virtual void escreveFiltro();
    virtual void DBGrid1DblClick() { B_OKClick(); }

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Geracao geracao_;
};
