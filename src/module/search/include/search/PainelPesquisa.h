// The search panel of the marker dialogs: the column, the operator, the
// value and how letter case is matched.
#pragma once

#include "search/ClausulaPesquisa.h"

#include <QWidget>
#include <functional>

class QComboBox;
class QLineEdit;
class QRadioButton;

class PainelPesquisa : public QWidget {
public:
    PainelPesquisa(const QStringList& operadores, QWidget* parent);

    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QLineEdit* Word_Search;
    QRadioButton* RadioMaiuscula;
    QRadioButton* RadioMinuscula;
    QRadioButton* RadioIdentico;

    ModoLetras modo() const;

    // Fills the column list with the result's names and selects the one at
    // position (counting from 1); then drops the names `sem` leaves out, so
    // that a selected name that is dropped leaves nothing selected.
    void preencheColunas(const QStringList& nomes, int posicao,
                         const std::function<bool(const QString&)>& sem);
    void selecionaOperador(int posicao); // counting from 1
};

// "Iniciado", "Finalizado", "Contendo", then the six comparisons.
QStringList OperadoresGeracao5();
// "Contendo", "Iniciado", "Finalizado", then the six comparisons.
QStringList OperadoresGeracao2();
