// The print run every invoice-mirror layout shares: print dialog, report on
// the window's text printer, the header query over the chosen invoices, and
// per invoice the item, observation, parameter and freight queries. A layout
// fills in the blocks.
#pragma once

#include <QString>

struct TF_Espelho_Nota_Saida;

namespace db {
class Field;
class Query;
} // namespace db

class TLayoutEspelho {
public:
    virtual ~TLayoutEspelho() = default;

    // Before the print dialog: reads the layout needs up front.
    virtual void Inicio(TF_Espelho_Nota_Saida&) {}
    // Between the dialog and Abrir: the page geometry of longer forms.
    virtual void Geometria(TF_Espelho_Nota_Saida&) {}
    // Whether the item statement is swapped by the invoice's origin.
    virtual bool TrocaItens() const { return true; }

    virtual void Cabecalho(TF_Espelho_Nota_Saida& f) = 0;
    virtual void Itens(TF_Espelho_Nota_Saida& f) = 0;
    virtual void Observacoes(TF_Espelho_Nota_Saida& f) = 0;
    virtual void Totais(TF_Espelho_Nota_Saida& f) = 0;
};

void ExecutaEspelho(TF_Espelho_Nota_Saida* Form, TLayoutEspelho& layout);

// Gives Q_Observacao the statement the load calls for and opens it on the
// current invoice.
void PreparaObservacao(TF_Espelho_Nota_Saida& f);

// The customer's CNPJ (TIPO_PESSOA "J") or CPF with its separators; the
// digits are not checked, short values leave the pieces short.
QString FormataCgcCliente(const QString& tipoPessoa, const QString& cgc);

// A field's value as text the way the window shows it: dates dd/mm/yyyy,
// numbers with the regional decimal separator.
QString TextoCampo(const db::Field& field);

// FormatFloat with a picture mask and the regional separators.
QString Mascara(const QString& mask, double value);
