/*
 * Builds the panel where the user picks a column, an operator, a value and a letter mode, and
 * turns the widgets' state into what the search code needs. The dialog fills the columns once its
 * query is open, since their names come from the result. Operators are chosen by position but
 * passed on by their text, so both the order and the wording of the lists matter.
 */
#include "search/PainelPesquisa.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {
const QStringList kComparacoes = {QStringLiteral("="), QStringLiteral("<"),  QStringLiteral("<="),
                                  QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("<>")};
}

QStringList OperadoresGeracao5() {
    return QStringList{QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo")} +
           kComparacoes;
}

// Same entries as generation 5 in another order, so a default position means something else here:
// 1 is Contendo, but Iniciado there.
QStringList OperadoresGeracao2() {
    return QStringList{QStringLiteral("Contendo"), QStringLiteral("Iniciado"), QStringLiteral("Finalizado")} +
           kComparacoes;
}

PainelPesquisa::PainelPesquisa(const QStringList& operadores, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("Panel1"));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumWidth(160);
    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->addItems(operadores);
    Word_Search = new QLineEdit(this);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    RadioMaiuscula = new QRadioButton(QStringLiteral("&Maiúsculas"), this);
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    // The three buttons share one parent, which makes Qt treat them as exclusive.
    RadioMaiuscula->setChecked(true);
    RadioMinuscula = new QRadioButton(QStringLiteral("Mi&núsculas"), this);
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioIdentico = new QRadioButton(QStringLiteral("&Idêntico"), this);
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));

    auto* grade = new QGridLayout(this);
    grade->setContentsMargins(6, 4, 6, 4);
    grade->addWidget(new QLabel(QStringLiteral("Campo"), this), 0, 0);
    grade->addWidget(new QLabel(QStringLiteral("Condição"), this), 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("Valor"), this), 0, 2);
    grade->addWidget(ComboBox1, 1, 0);
    grade->addWidget(ComboBox2, 1, 1);
    grade->addWidget(Word_Search, 1, 2);
    auto* modos = new QHBoxLayout;
    modos->addWidget(RadioMaiuscula);
    modos->addWidget(RadioMinuscula);
    modos->addWidget(RadioIdentico);
    modos->addStretch();
    grade->addLayout(modos, 2, 0, 1, 3);
    grade->setColumnStretch(2, 1);
}

ModoLetras PainelPesquisa::modo() const {
    if (RadioMinuscula->isChecked()) return ModoLetras::Minusculas;
    if (RadioIdentico->isChecked()) return ModoLetras::Identico;
    return ModoLetras::Maiusculas;
}

// posicao counts from 1 in the full list, before sem leaves names out. With ROWID, ID, NOME and
// ROWID left out, 3 still means NOME, now at index 1. If the wanted column is left out or out of
// range, nothing is selected.
void PainelPesquisa::preencheColunas(const QStringList& nomes, int posicao,
                                     const std::function<bool(const QString&)>& sem) {
    ComboBox1->clear();
    int selecionado = -1;
    for (int i = 0; i < nomes.size(); ++i) {
        if (sem && sem(nomes[i])) continue;
        if (i == posicao - 1) selecionado = ComboBox1->count();
        ComboBox1->addItem(nomes[i]);
    }
    ComboBox1->setCurrentIndex(selecionado);
}

// Counts from 1; a position outside the list clears the selection instead of keeping the previous
// one.
void PainelPesquisa::selecionaOperador(int posicao) {
    ComboBox2->setCurrentIndex(posicao >= 1 && posicao <= ComboBox2->count() ? posicao - 1 : -1);
}
