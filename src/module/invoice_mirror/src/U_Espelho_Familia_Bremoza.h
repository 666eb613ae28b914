// The layout shared by bremoza, quintavell and pelor: the same blocks on
// different cells, with a Suframa-row branch, a weight-or-quantity column and
// a freight sentence that only bremoza has.
#pragma once

#include "invoice_mirror/U_Impressao_Nota_Espelho.h"

#include <array>

struct TPosicoesBremoza {
    // Page geometry set before Abrir; zero lines keep the window's.
    int linhasPagina = 0;
    int colunasPagina = 0;
    int lpp = 0;

    bool imprimeEmpresa = true; // lines 4 to 8
    int linhaNota = 5, colunaNota = 148;
    int linhaNatureza = 11, colunaNatureza = 5, colunaCodigoNatureza = 48;
    int linhaCliente1 = 13;
    std::array<int, 3> colunasCliente1{5, 115, 150};
    int linhaCliente2 = 15;
    std::array<int, 4> colunasCliente2{5, 85, 128, 150};
    int linhaCliente3 = 17;
    std::array<int, 4> colunasCliente3{5, 70, 98, 120};

    int linhaItens = 21;
    // code, description, quantity, classification, situation, unit,
    // quantity-or-weight, unit value, total, ICMS rate
    std::array<int, 10> colunasItem{5, 15, 60, 70, 76, 84, 97, 113, 135, 149};

    int linhaTotais1 = 43, linhaTotais2 = 45;
    std::array<int, 5> colunasTotais{26, 60, 85, 120, 148};
    int linhaTransportadora1 = 48;
    std::array<int, 4> colunasTransportadora1{9, 94, 103, 138};
    int linhaTransportadora2 = 50;
    std::array<int, 4> colunasTransportadora2{9, 79, 124, 138};
    int linhaVolumes = 52;
    std::array<int, 5> colunasVolumes{20, 34, 65, 130, 148};

    int linhaResumo = 54; // heading; rows follow
    int linhaPauta = 53;  // "Pauta Fiscal:"; headings on the next line, four rows after them

    int linhaPedido = 59, linhaRomaneio = 60, linhaVencimento = 60, linhaRepresentante = 61,
        linhaMotorista = 62;

    // bremoza only
    bool linhasSuframa = true;
    bool quantidadeFaturada = true; // column "quantity or weight" honours the billing unit
    bool fechoObservacoes = true;   // blank-line rule and the freight sentence
};

class TFamiliaBremoza : public TLayoutEspelho {
public:
    explicit TFamiliaBremoza(const TPosicoesBremoza& posicoes)
        : p_(posicoes) {}

    void Geometria(TF_Espelho_Nota_Saida& f) override;
    void Cabecalho(TF_Espelho_Nota_Saida& f) override;
    void Itens(TF_Espelho_Nota_Saida& f) override;
    void Observacoes(TF_Espelho_Nota_Saida& f) override;
    void Totais(TF_Espelho_Nota_Saida& f) override;

private:
    void resumo(TF_Espelho_Nota_Saida& f);
    void pautaFiscal(TF_Espelho_Nota_Saida& f);
    void rodape(TF_Espelho_Nota_Saida& f);

    TPosicoesBremoza p_;
    int linha_ = 0;
    int contagem_ = 0;
};
