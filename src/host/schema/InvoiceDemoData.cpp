// Demo invoices with everything the invoice mirrors print: catalogue, price
// and freight tables, order categories, carriers, drivers, loads, orders,
// outgoing invoices of both origins with their items, Suframa discounts and
// tax lines. The first invoices are laid out to reach every branch of the
// layouts (item counts 1, 5, 13, 20, 21 and 40, foreign and Suframa
// customers, discounts, IPI, freight within and across states, loads with
// and without a driver, a "SOAP" company); the rest are drawn at random.
#include "hostdb/InvoiceDemoData.h"

#include "SessionSql.h"
#include "db/BulkWriter.h"
#include "hostdb/BrazilianDocuments.h"

#include "db/Session.h"
#include "text/Progress.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace hostdb {

namespace {

using db::Value;

// Shorthands that turn plain values into db::Value cells, so that the row literals below stay
// close to the column lists they must match in order and count. Codes and sequence numbers go
// through inteiro, amounts and rates through num.
Value num(double v) {
    return Value::fromDouble(v);
}
Value inteiro(qint64 v) {
    return Value::integer(v);
}
Value txt(const QString& v) {
    return Value::text(v);
}
// Decodes the literal as UTF-8, which the accented names and descriptions in this source need.
Value txt(const char* v) {
    return Value::text(QString::fromUtf8(v));
}
Value dia(double d) {
    return Value::dateTime(d);
}

// Rounds to cents, halves away from zero: 2.346 gives 2.35. The scaling is done in binary floating
// point, so 1.005 becomes 100.4999... and ends as 1.00.
double arredonda(double v) {
    return std::round(v * 100.0) / 100.0;
}

// The part of a PRODUTO row that the invoice lines need later, kept in memory so that notas does
// not have to query the products back.
struct Produto {
    int sequencial;
    int codigo;
    QString descricao;
    QString unidade;
    QString unidadePeso; // sold by weight when set
    double pesoUnitario;
    int classificacao;
    // Runs from 1 to 3. Group 3 is the substitution group: its items get tax situation 010 and,
    // inside the company's state, operation code 5405.
    int grupoIcms;
    double precoBase;
};

// A load as notas sees it: the invoice takes its company from here.
struct Romaneio {
    int sequencial;
    int empresa;
    // Next loading order to hand out. It starts at 1 and notas raises it for each invoice it
    // places on the load.
    int proximaOrdem = 1;
};

// One line of an invoice before it is written. Product, service and text lines share the struct;
// the defaults describe a line without amounts or taxes, so a text line sets just what it needs.
struct Linha {
    std::optional<int> produto; // index into produtos; none: a text line
    // 1 for product lines, 2 for a charge written as text, 3 for a text about the load. Service
    // lines keep the default, but their table has no such column.
    int tipo = 1;
    QString descricao;
    QString unidade;
    double quantidade = 0;
    double peso = 0;
    double valorUnitario = 0;
    // A percentage, like the two rates below it; the money amounts are valorUnitario, valorIpi and
    // total.
    double desconto = 0;
    double aliquotaIcms = 0;
    double aliquotaIpi = 0;
    double valorIpi = 0;
    QString cst;
    // Held as a double because it is written with num and serves as the key of the tax totals in
    // notas. The codes are whole numbers, so they compare exactly.
    double cfop = 5101;
    double total = 0;
};

// The first invoices are fixed cases: the item counts the layouts care about
// (one page, a page's worth, page breaks) and the customers whose invoices
// print differently. Every invoice after them is random.
struct FixedInvoice {
    const char* purpose;
    // Product or service lines. Text lines come on top: the entry at index 7 asks for 11 items
    // and, as 7 % 8 is 7, gets two text lines more, 13 rows in all.
    int items;
    bool (*customer)(const DemoClient&) = nullptr; // the first such client; null: any
    bool soapCompany = false;                      // issued by the "SOAP" company
};

// The four tests below share one signature so that their addresses fit FixedInvoice::customer.
bool foreign(const DemoClient& c) {
    return c.tipoPessoa == QLatin1String("E");
}
bool validSuframa(const DemoClient& c) {
    return c.suframa && c.suframaValid;
}
// An expired registration still counts as Suframa in notas, which looks at the suframa flag alone
// when it sets the issue date and writes the discount.
bool expiredSuframa(const DemoClient& c) {
    return c.suframa && !c.suframaValid;
}
bool person(const DemoClient& c) {
    return c.tipoPessoa == QLatin1String("F");
}

// The position of an entry matters as much as its content, because notas derives many traits from
// the invoice index. The service invoice has to stay at index 8, where i % 9 == 8 holds, and index
// 0 gets category 3 and a 3% discount. A new entry placed before others shifts all these
// combinations; one added at the end does not.
const FixedInvoice kFixedInvoices[] = {
    {"a single item", 1},
    {"a foreign customer", 5, foreign},
    {"a customer with a valid Suframa registration", 13, validSuframa},
    {"a customer whose Suframa registration expired", 20, expiredSuframa},
    {"a person", 21, person},
    {"forty items", 40},
    {"the \"SOAP\" company's invoice", 10, nullptr, true},
    {"eleven items", 11},
    {"a service invoice of twelve lines", 12},
    {"three items", 3},
};

// An invoice's item lines with the totals they add up to.
struct Itens {
    // Holds what itensDaNota drew. notas appends text lines to it afterwards; the three sums are
    // taken before that and cover the product or service lines.
    std::vector<Linha> linhas;
    double totalProdutos = 0;
    double pesoLiquido = 0;
    double pesoBruto = 0;
};

// Twenty names and, below, six package sizes; catalogo indexes them with % 20 and % 6, so a change
// in either length must be made there too.
const char* const kAlimentos[] = {
    "Biscoito Amanteigado", "Bolacha Água e Sal",    "Farinha de Trigo Especial",
    "Macarrão Espaguete",   "Fubá Mimoso",           "Açúcar Cristal",
    "Café Torrado e Moído", "Achocolatado em Pó",    "Leite em Pó Integral",
    "Queijo Mussarela",     "Manteiga com Sal",      "Doce de Leite Pastoso",
    "Requeijão Cremoso",    "Feijão Carioca Tipo 1", "Arroz Parboilizado",
    "Óleo de Soja",         "Margarina Cremosa",     "Geleia de Morango",
    "Polvilho Azedo",       "Sal Refinado"};
const char* const kEmbalagens[] = {"400g", "1kg", "5kg", "500g", "200g", "Cx 12un"};

// Fills the demo tables for one run and carries the keys of what it wrote from step to step in its
// vectors, so that later rows refer to existing ones. Nearly all variety comes from the remainder
// of a row's index, which makes special cases fall on predictable rows; amounts, weights and
// quantities come from the shared random source. Adding, dropping or moving a draw therefore
// changes the random values that follow it.
class InvoiceGenerator {
public:
    // Session, random source and world are held by reference and must outlive the generator; the
    // unit text for the progress display is copied.
    InvoiceGenerator(db::Session& session, DemoRandom& random, const DemoWorld& world, int scale,
                     const QString& invoicesUnit)
        : session_(session)
        , random_(random)
        , world_(world)
        , scale_(scale)
        , invoicesUnit_(invoicesUnit) {}

    // The order is a dependency chain. parametros needs the company code chosen in empresaSoap;
    // freight prices and loads need empresas_; loads also need motoristas_; notas reads the
    // products, properties and loads. With an empty empresas_ or motoristas_, romaneios would take
    // a remainder by zero.
    void run() {
        catalogo();
        empresaSoap();
        parametros();
        transportadorasEMotoristas();
        fretesEPropriedades();
        romaneios();
        notas();
    }

private:
    void exec(const QString& sql) { session_.execute(sql); }

    // Writes the reference tables and fills produtos_. The codes given here are the ones notas
    // later computes from the invoice index, such as 1 + i % 4 for the payment terms, so removing
    // a row here leaves invoices pointing at nothing.
    void catalogo() {
        db::BulkWriter classificacao(
            session_, QStringLiteral("ZANTO_FIS.CLASSIFICACAO_FISCAL"),
            {"ID_CLASSIFICACAO_FISCAL", "CODIGO_CLASSIFICACAO", "CODIGO_NCM", "DESCRICAO"});
        static const char* const ncms[] = {"19053100", "19059090", "11010010", "19021900",
                                           "11022000", "17019900", "09012100", "18069000",
                                           "04022110", "04061010", "04051000", "04039000"};
        // Gives ids 1 to 12 with the letters A to L. The products below use the same ids and find
        // their NCM at ncms[id - 1], so the array order must stay in step with the ids.
        for (int i = 0; i < 12; ++i)
            classificacao.insert({inteiro(i + 1), txt(QString(QChar(u'A' + i))), txt(ncms[i]),
                                  txt(QStringLiteral("Classificação %1").arg(ncms[i]))});

        db::BulkWriter grupo(session_, QStringLiteral("ZANTO_VEN.GRUPO_ICMS"),
                             {"CODIGO_GRUPO_ICMS", "DESCRICAO"});
        // The group numbers are tested literally further down: 2 and 3 select the legal texts of
        // the rules, and 3 selects the tax situation of a product.
        grupo.insert({inteiro(1), txt("Alimentos tributados")});
        grupo.insert({inteiro(2), txt("Cesta básica")});
        grupo.insert({inteiro(3), txt("Laticínios com substituição")});

        db::BulkWriter categoria(session_, QStringLiteral("ZANTO_VEN.CATEGORIA_PEDIDO"),
                                 {"CODIGO_CATEGORIA_PEDIDO", "DESCRICAO", "VALIDA_SUFRAMA",
                                  "CATEGORIA_SEROSA", "CALCULA_ICMS_SOBRE_FRETE"});
        // Categories 3 and 4 both have CATEGORIA_SEROSA set and differ in the two other flags.
        // notas gives freight to category 3 whatever the invoice index.
        categoria.insert({inteiro(1), txt("Venda"), inteiro(1), inteiro(0), inteiro(0)});
        categoria.insert({inteiro(2), txt("Bonificação"), inteiro(0), inteiro(0), inteiro(0)});
        categoria.insert({inteiro(3), txt("Venda com frete incluso"), inteiro(1), inteiro(1), inteiro(1)});
        categoria.insert(
            {inteiro(4), txt("Venda com frete incluso sem ICMS"), inteiro(0), inteiro(1), inteiro(0)});

        db::BulkWriter regra(
            session_, QStringLiteral("ZANTO_VEN.GRUPO_ICMS_REGRA"),
            {"CODIGO_GRUPO_ICMS", "CODIGO_CATEGORIA_PEDIDO", "REGIAO", "ALIQUOTA_ICMS", "OBSERVACAO"});
        // One rule is written for each combination: 3 groups by 4 categories by 5 regions make 60
        // rows, so a lookup by these three keys finds exactly one.
        static const char* const regioes[] = {"Norte", "Nordeste", "Centro-Oeste", "Sudeste", "Sul"};
        for (int g = 1; g <= 3; ++g)
            for (int c = 1; c <= 4; ++c)
                for (const char* r : regioes) {
                    // Stays empty for group 1. Group 3 gets a text with a line break inside, so
                    // the layouts also meet an observation of more than one line.
                    QString obs;
                    if (g == 2)
                        obs = QStringLiteral(
                                  "Produto da cesta básica: base de cálculo do ICMS reduzida conforme "
                                  "convênio ICMS 128/94, região %1.")
                                  .arg(QString::fromUtf8(r));
                    else if (g == 3)
                        obs = QStringLiteral("ICMS retido por substituição tributária conforme protocolo "
                                             "ICMS 11/91.\r\nO destinatário deve escriturar a nota no livro "
                                             "de entradas com o imposto retido.");
                    // The string_view makes this a comparison of the characters; comparing the two
                    // const char pointers directly would compare addresses. Sudeste gets 18, the
                    // four other regions 12.
                    regra.insert({inteiro(g), inteiro(c), txt(r),
                                  num(std::string_view(r) == "Sudeste" ? 18 : 12), txt(obs)});
                }

        db::BulkWriter natureza(session_, QStringLiteral("ZANTO_VEN.NATUREZA_OPERACAO"),
                                {"CODIGO_NATUREZA_OPERACAO", "DESCRICAO"});
        // Must contain the codes itensDaNota and the text lines assign: 5101, 5405, 5933, 6101 and
        // 7101.
        natureza.insert({num(5101), txt("Venda de produção do estabelecimento")});
        natureza.insert({num(5102), txt("Venda de mercadoria adquirida de terceiros")});
        natureza.insert({num(5405), txt("Venda de mercadoria com substituição tributária")});
        natureza.insert({num(5910), txt("Remessa em bonificação")});
        natureza.insert({num(5933), txt("Prestação de serviço tributado pelo ISSQN")});
        natureza.insert({num(6101), txt("Venda de produção do estabelecimento para outro estado")});
        natureza.insert({num(6109), txt("Venda para a Zona Franca de Manaus")});
        natureza.insert({num(7101), txt("Venda de produção do estabelecimento para o exterior")});

        db::BulkWriter condicao(
            session_, QStringLiteral("ZANTO_VEN.CONDICAO_PAGAMENTO"),
            {"CODIGO_CONDICAO_PAGAMENTO", "DESCRICAO", "PARCELAS", "DIAS_PRIMEIRA", "INTERVALO"});
        // The installments follow from the last three columns: three of them, the first after 14
        // days and then every 7, give 14/21/28.
        condicao.insert({inteiro(1), txt("À vista"), inteiro(1), inteiro(0), inteiro(0)});
        condicao.insert({inteiro(2), txt("28 dias"), inteiro(1), inteiro(28), inteiro(0)});
        condicao.insert({inteiro(3), txt("30/60/90"), inteiro(3), inteiro(30), inteiro(30)});
        condicao.insert({inteiro(4), txt("14/21/28"), inteiro(3), inteiro(14), inteiro(7)});

        db::BulkWriter cobranca(session_, QStringLiteral("ZANTO_VEN.TIPO_COBRANCA"),
                                {"CODIGO_TIPO_COBRANCA", "DESCRICAO"});
        cobranca.insert({inteiro(1), txt("Boleto bancário")});
        cobranca.insert({inteiro(2), txt("Carteira")});
        cobranca.insert({inteiro(3), txt("Depósito em conta")});

        db::BulkWriter produto(session_, QStringLiteral("ZANTO_VEN.PRODUTO"),
                               {"SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "DESCRICAO", "CODIGO_UNIDADE_MEDIDA",
                                "CODIGO_UNIDADE_PESO", "PESO_LIQUIDO", "PESO_EMBALAGEM", "NCM",
                                "ID_CLASSIFICACAO_FISCAL", "CODIGO_GRUPO_ICMS", "CODIGO_SITUACAO_TRIBUTARIA",
                                "ATIVO"});
        db::BulkWriter tabela(session_, QStringLiteral("ZANTO_VEN.TABELA_PRECO"),
                              {"SEQUENCIAL_TABELA_PRECO", "DESCRICAO"});
        // List 1 is the tax list that CONFIG_ZANTO is pointed at below; list 2 holds each
        // product's base price.
        tabela.insert({inteiro(1), txt("Pauta fiscal")});
        tabela.insert({inteiro(2), txt("Tabela de venda")});
        db::BulkWriter preco(session_, QStringLiteral("ZANTO_VEN.ITEM_PRECO"),
                             {"SEQUENCIAL_TABELA_PRECO", "SEQUENCIAL_PRODUTO", "PRECO"});
        const int quantos = 60;
        for (int i = 0; i < quantos; ++i) {
            Produto p;
            // Sequence is index plus one and code is index plus 1001, so product 1 has code 1001
            // and sits at produtos_[0].
            p.sequencial = i + 1;
            p.codigo = 1001 + i;
            // The package shifts by one more step for each round of twenty names: index 0 gives
            // 400g and index 20 gives (1 + 20) % 6 = 3, which is 500g. Index 40 gives 42 % 6 = 0
            // and so repeats the text of index 0. Descriptions are not unique; the sequence and
            // the code are.
            p.descricao = QStringLiteral("%1 %2").arg(QString::fromUtf8(kAlimentos[i % 20]),
                                                      QString::fromUtf8(kEmbalagens[(i / 20 + i) % 6]));
            // Indexes 3, 10, 17 and so on up to 59, nine products in all, are sold by weight.
            // Their unit weight is 1.0, so the weight of a line equals its quantity.
            const bool porPeso = i % 7 == 3;
            p.unidade =
                porPeso ? QStringLiteral("KG") : (i % 5 == 0 ? QStringLiteral("FD") : QStringLiteral("CX"));
            p.unidadePeso = porPeso ? QStringLiteral("KG") : QString();
            // The random draw happens only for products not sold by weight; those start above 0.2
            // kg and go up in steps of 0.1.
            p.pesoUnitario = porPeso ? 1.0 : 0.2 + double(random_.between(1, 120)) / 10.0;
            p.classificacao = 1 + i % 12;
            p.grupoIcms = 1 + i % 3;
            p.precoBase = random_.money(2.5, 180);
            // The packaging weighs 4% of the net weight, the same share as the factor 1.04 for the
            // gross weight in itensDaNota. Change both together.
            produto.insert({inteiro(p.sequencial), inteiro(p.codigo), txt(p.descricao), txt(p.unidade),
                            txt(p.unidadePeso), num(p.pesoUnitario), num(arredonda(p.pesoUnitario * 0.04)),
                            txt(QString::fromLatin1(ncms[p.classificacao - 1])), inteiro(p.classificacao),
                            inteiro(p.grupoIcms), txt(p.grupoIcms == 3 ? "010" : "000"), inteiro(1)});
            preco.insert({inteiro(2), inteiro(p.sequencial), num(p.precoBase)});
            // Most products have a tax-list price, many of them above the sale price.
            if (i % 4 != 1)
                preco.insert({inteiro(1), inteiro(p.sequencial),
                              num(arredonda(p.precoBase * (i % 4 == 3 ? 0.8 : 1.35)))});
            produtos_.push_back(p);
        }
        // TABELA_PAUTA takes the number of the tax list written above. NVL leaves a calculation
        // method that is already set alone and fills in only a null. There is no WHERE, so the
        // update touches all rows of the table.
        exec(QStringLiteral("UPDATE ZANTO.CONFIG_ZANTO SET TABELA_PAUTA = 1, CALCULO_FATURAMENTO = "
                            "NVL(CALCULO_FATURAMENTO, 'METODO_C')"));
    }

    // A company whose line of business carries the substitution legal text.
    void empresaSoap() {
        // One above the highest code of the world's companies, so the new code cannot clash with
        // theirs: codes 1, 2 and 3 lead to 4, and an empty list leads to 1.
        int maior = 0;
        for (const DemoCompany& c : world_.companies)
            maior = std::max(maior, c.codigo);
        empresaSoap_ = maior + 1;
        db::BulkWriter empresa(session_, QStringLiteral("ZANTO_FIS.EMPRESA"),
                               {"CODIGO_EMPRESA", "RAZAO_SOCIAL", "NOME_FANTASIA", "CNPJ",
                                "INSCRICAO_ESTADUAL", "ENDERECO", "NUMERO", "BAIRRO", "CIDADE", "UF", "CEP",
                                "FONE", "RAMO_ATIVIDADE", "ATIVA"});
        // RAMO_ATIVIDADE is the column that makes this company special; the rest is ordinary
        // address data.
        empresa.insert({inteiro(empresaSoap_), txt("Morvane Indústria de Alimentos Ltda."), txt("Morvane"),
                        txt(makeCnpj(QStringLiteral("61287403"), 1)), txt("244118902113"),
                        txt("Rodovia dos Bandeirantes, km 72"), txt("S/N"), txt("Distrito Industrial"),
                        txt("Jundiaí"), txt("SP"), txt("13212000"), txt("1145870000"), txt("SOAP"),
                        inteiro(1)});
        // Invoices are issued by active companies only.
        SessionQuery ativas(session_, QStringLiteral("SELECT CODIGO_EMPRESA, UF FROM ZANTO_FIS.EMPRESA "
                                                     "WHERE ATIVA = 1 ORDER BY CODIGO_EMPRESA"));
        // The list comes from the table instead of world_ because the table has the ATIVA flag.
        // Ordering by code keeps the assignment of companies to loads the same from run to run.
        ativas.open();
        for (; !ativas->eof(); ativas->next())
            empresas_.push_back({int(ativas->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger()),
                                 ativas->fieldByName(QStringLiteral("UF")).asString()});
    }

    // One row per company of the world, told apart by position in the list and not by code, plus
    // one for the company added by empresaSoap.
    void parametros() {
        db::BulkWriter w(session_, QStringLiteral("ZANTO_VEN.PARAMETROS"),
                         {"CODIGO_EMPRESA", "FILTRO_DIGITACAO_PEDIDO", "UTILIZA_SELO_FISCAL",
                          "IMPRIME_IPI_NOTA", "PERCENTUAL_BASE", "IMPRIME_FRETE_NOTA"});
        for (std::size_t i = 0; i < world_.companies.size(); ++i) {
            const DemoCompany& c = world_.companies[i];
            // Company 1: ICMS summary with freight; 2: seal, IPI and the freight
            // block; the others: the plain summary.
            const bool primeira = i == 0, segunda = i == 1;
            // The last cell reads as (primeira || segunda) ? 1 : 0, since || binds tighter than
            // the conditional. The percentage is 20 for the second company and 0 for the others in
            // this loop.
            w.insert({inteiro(c.codigo), txt(c.filtroDigitacaoPedido), inteiro(segunda ? 1 : 0),
                      inteiro(segunda ? 1 : 0), num(segunda ? 20 : 0), inteiro(primeira || segunda ? 1 : 0)});
        }
        // Written separately because this company is not in world_.companies. It prints freight
        // with a percentage of 20, but has neither seal nor IPI.
        w.insert({inteiro(empresaSoap_), txt("R"), inteiro(0), inteiro(0), num(20), inteiro(1)});
    }

    // Creates carriers 1 to 5, the drivers and the agents' commission types. Loads and invoices
    // pick a carrier with 1 + i % 5, so five carriers must exist.
    void transportadorasEMotoristas() {
        static const char* const nomes[] = {"Transportadora Rodonorte Ltda.", "Expresso Vale do Paraná Ltda.",
                                            "TransAmazônia Cargas S.A.", "Rápido Sul Logística Ltda.",
                                            "Frigotrans Transportes Refrigerados Ltda."};
        static const char* const cidades[][2] = {{"Curitiba", "PR"},
                                                 {"Maringá", "PR"},
                                                 {"Manaus", "AM"},
                                                 {"Porto Alegre", "RS"},
                                                 {"Campinas", "SP"}};
        db::BulkWriter t(session_, QStringLiteral("ZANTO_VEN.TRANSPORTADORA"),
                         {"CODIGO_TRANSPORTADORA", "RAZAO_SOCIAL", "CGC", "INSCRICAO_ESTADUAL", "ENDERECO",
                          "CIDADE", "UF"});
        // nomes and cidades are read in parallel. The last digit of the eight passed to makeCnpj
        // is the carrier's own, 1 to 5, so two carriers cannot get the same number even if the
        // seven random digits agree. The third carrier has no state registration.
        for (int i = 0; i < 5; ++i)
            t.insert({inteiro(i + 1), txt(nomes[i]), txt(makeCnpj(random_.digits(7) + QChar(u'1' + i), 1)),
                      i == 2 ? Value() : txt(random_.digits(10)),
                      txt(QStringLiteral("Rodovia BR-%1, km %2")
                              .arg(random_.between(101, 499))
                              .arg(random_.between(1, 900))),
                      txt(cidades[i][0]), txt(cidades[i][1])});

        // Drivers are added to an employee table that may already have rows, so numbering
        // continues from the highest values found. NVL turns the null maximum of an empty table
        // into 0, which makes the first driver number 1.
        SessionQuery maior(
            session_, QStringLiteral("SELECT NVL(MAX(MATRICULA), 0) M, NVL(MAX(CODIGO_FUNCIONARIO), 0) C "
                                     "FROM ZANTO_RH.FUNCIONARIO"));
        maior.open();
        int matricula = int(maior->fieldByName(QStringLiteral("M")).asInteger());
        int codigo = int(maior->fieldByName(QStringLiteral("C")).asInteger());
        static const char* const motoristas[] = {"José Aparecido dos Santos", "Valdir Kowalski",
                                                 "Raimundo Nonato Lima", "Ademir Luiz Bortolini",
                                                 "Francisco das Chagas Sousa"};
        db::BulkWriter f(session_, QStringLiteral("ZANTO_RH.FUNCIONARIO"),
                         {"MATRICULA", "CODIGO_FUNCIONARIO", "NOME", "CARGO", "DATA_ADMISSAO"});
        for (const char* nome : motoristas) {
            // The two numbers are counted separately because their maxima may differ: with 120 and
            // 95 found, the first driver gets 121 and 96.
            ++matricula;
            ++codigo;
            f.insert({inteiro(matricula), inteiro(codigo), txt(nome), txt("Motorista"),
                      dia(world_.referenceDate - double(random_.between(200, 3000)))});
            // The employee code is kept, not the MATRICULA, since romaneios writes it to
            // CODIGO_MOTORISTA.
            motoristas_.push_back(codigo);
        }

        db::BulkWriter comissao(session_, QStringLiteral("ZANTO_VEN.COMISSAO_REPRESENTANTE"),
                                {"CODIGO_REPRESENTANTE", "TIPO_COMISSAO"});
        // Agents at index 5, 11, 17 and so on get commission type 3, the others type 1.
        for (std::size_t i = 0; i < world_.agents.size(); ++i)
            comissao.insert({inteiro(world_.agents[i].codigo), inteiro(i % 6 == 5 ? 3 : 1)});
    }

    // Prices freight for the towns where clients live, then gives some clients a rural property
    // that their invoices can refer to.
    void fretesEPropriedades() {
        db::BulkWriter frete(
            session_, QStringLiteral("ZANTO_PEC.PRECO_FRETE"),
            {"CODIGO_EMPRESA", "CODIGO_MUNICIPIO", "MODALIDADE_FRETE", "VALOR_TONELADA", "TIPO_FRETE"});
        // Towns already handled. Several clients can live in one town, and without this list the
        // same company and town would be priced more than once.
        std::vector<int> vistos;
        for (const DemoClient& c : world_.clients) {
            // A town code of 0 means the client has no town.
            if (c.codigoMunicipio == 0 ||
                std::find(vistos.begin(), vistos.end(), c.codigoMunicipio) != vistos.end())
                continue;
            // Recorded before the skip below, so that an unpriced town stays unpriced when another
            // client from it comes up, and so that the size counts the current town.
            vistos.push_back(c.codigoMunicipio);
            if (vistos.size() % 3 == 0) continue; // no price: the freight type reads as 1
            // The type follows from the town's position: the first gets 1, the second 2, the third
            // no row, the fourth 1 again. The type is the same for all companies, while the price
            // is drawn for each one.
            for (const auto& e : empresas_)
                frete.insert({inteiro(e.first), inteiro(c.codigoMunicipio), txt("1"),
                              num(random_.money(60, 400)), inteiro(vistos.size() % 3 == 1 ? 1 : 2)});
        }
        db::BulkWriter propriedade(session_, QStringLiteral("ZANTO_PEC.PROPRIEDADE_RURAL"),
                                   {"SEQUENCIAL_PROPRIEDADE", "CODIGO_CLIENTE", "NOME", "ENDERECO", "BAIRRO",
                                    "CEP", "CODIGO_MUNICIPIO", "INSCRICAO_ESTADUAL"});
        int sequencial = 0;
        // Looks at every eleventh client and stops after eight properties, so a client is visited
        // at most once. Fewer than eight come out when the visited clients are not persons or have
        // no town.
        for (std::size_t i = 0; i < world_.clients.size() && sequencial < 8; i += 11) {
            const DemoClient& c = world_.clients[i];
            if (c.tipoPessoa != QLatin1String("F") || c.codigoMunicipio == 0) continue;
            // Raised only after the filter, which keeps the property numbers without gaps from 1.
            ++sequencial;
            propriedade.insert(
                {inteiro(sequencial), inteiro(c.codigo),
                 txt(QStringLiteral("Sítio Santa %1")
                         .arg(QStringList{"Rita", "Luzia", "Clara", "Helena"}[sequencial % 4])),
                 txt(QStringLiteral("Estrada Municipal, km %1").arg(random_.between(2, 40))),
                 txt("Zona Rural"), txt(random_.digits(8)), inteiro(c.codigoMunicipio),
                 txt(random_.digits(12))});
            // Client code first, property second; notas searches the pairs by client.
            propriedades_.push_back({c.codigo, sequencial});
        }
    }

    // Writes the loads and keeps each one's number and company. Drivers are optional, whereas the
    // carrier and plate are filled in for all loads.
    void romaneios() {
        db::BulkWriter r(session_, QStringLiteral("ZANTO_VEN.ROMANEIO"),
                         {"SEQUENCIAL_ROMANEIO", "CODIGO_EMPRESA", "DATA_ROMANEIO", "CODIGO_MOTORISTA",
                          "CODIGO_TRANSPORTADORA", "PLACA_VEICULO", "DISTRIBUIR"});
        // Twelve loads for the sixty invoices of one scale step, so five invoice indexes fall on
        // each load.
        const int quantos = 12 * scale_;
        for (int i = 0; i < quantos; ++i) {
            // Companies take turns, and because notas copies the load's company, the invoices
            // spread over the companies in the same way.
            const auto& empresa = empresas_[std::size_t(i) % empresas_.size()];
            // Every fourth load has no driver; every fifth is a distribution load.
            const Value motorista =
                i % 4 == 1 ? Value() : inteiro(motoristas_[std::size_t(i) % motoristas_.size()]);
            // Three letters and four digits. Adding to a char16_t yields a wider integer, so the
            // sum is cast back to print a letter instead of a number.
            const QString placa = QStringLiteral("%1%2%3")
                                      .arg(QChar(char16_t(u'A' + random_.below(26))))
                                      .arg(QChar(char16_t(u'A' + random_.below(26))))
                                      .arg(QChar(char16_t(u'A' + random_.below(26)))) +
                                  random_.digits(4);
            // The dates go back from the reference date by 0 to 29 days and then start over.
            r.insert({inteiro(i + 1), inteiro(empresa.first), dia(world_.referenceDate - double(i % 30)),
                      motorista, inteiro(1 + i % 5), txt(placa), i % 5 == 4 ? txt("C") : Value()});
            romaneios_.push_back({i + 1, empresa.first});
        }
    }

    // Null means that the invoice is past the table and is drawn freely; the callers below test
    // for that.
    static const FixedInvoice* fixedInvoice(int i) {
        return i < int(std::size(kFixedInvoices)) ? &kFixedInvoices[i] : nullptr;
    }

    // How many rows the i-th invoice gets: a spread of ordinary counts after
    // the fixed cases.
    int quantidadeItens(int i) {
        if (const FixedInvoice* f = fixedInvoice(i)) return f->items;
        // Large invoices at 17, 34, 51 and so on, with 20 lines or more, keep page breaks
        // occurring outside the fixed cases too. Index 0 also divides by 17 but has already
        // returned its fixed count.
        if (i % 17 == 0) return 20 + int(random_.between(0, 25));
        return int(random_.between(1, 14));
    }

    const DemoClient& clienteDa(int i) {
        // If no client passes the test of the fixed case, the code falls through to a random one,
        // so the invoice is still created but loses its special customer. The result refers into
        // world_, whose client list must not be empty.
        if (const FixedInvoice* f = fixedInvoice(i); f && f->customer)
            for (const DemoClient& c : world_.clients)
                if (f->customer(c)) return c;
        return world_.clients[random_.below(world_.clients.size())];
    }

    // The n item lines of the i-th invoice: services on a service invoice,
    // products otherwise, with the taxes of the invoice's states.
    Itens itensDaNota(int i, int n, bool servicoNota, int empresa, bool estrangeiro, const QString& ufNota,
                      const QString& ufEmpresa) {
        static const char* const servicos[] = {
            "Frete de retorno de paletes", "Armazenagem em câmara fria", "Montagem de gôndola promocional",
            "Locação de caixas plásticas", "Serviço de degustação em loja"};
        // The sums grow with each line from the already rounded line total, so the invoice total
        // agrees with the sum of the totals on its lines.
        Itens itens;
        for (int k = 0; k < n; ++k) {
            Linha l;
            if (servicoNota) {
                l.descricao = QString::fromUtf8(servicos[(i + k) % 5]);
                l.quantidade = double(random_.between(1, 10));
                l.valorUnitario = random_.money(15, 400);
                // Every second service line has no ICMS and therefore stays out of the tax rows
                // that notas writes.
                l.aliquotaIcms = k % 2 ? 0 : 12;
                l.cst = QStringLiteral("090");
                l.cfop = 5933;
            } else {
                // The index is stored, not the product's sequence; readers of Linha::produto go
                // through produtos_.
                const std::size_t indice = random_.below(produtos_.size());
                const Produto& p = produtos_[indice];
                l.produto = int(indice);
                // Some items carry their own billing unit.
                if (k % 6 == 4) l.unidade = QStringLiteral("UN");
                l.quantidade = k % 19 == 18 ? 0 : double(random_.between(1, 240));
                // A quantity of 0 still weighs as one unit, so the weight does not drop to zero
                // together with the quantity.
                l.peso = arredonda(p.pesoUnitario * (l.quantidade > 0 ? l.quantidade : 1));
                l.valorUnitario = p.precoBase;
                l.desconto = k % 8 == 7 ? 5 : 0;
                // No ICMS abroad, 18% when the invoice's state is the company's own and 12%
                // otherwise. The operation code below follows the same split, and the two must be
                // changed together.
                l.aliquotaIcms = estrangeiro ? 0 : (ufNota == ufEmpresa ? 18 : 12);
                if ((world_.companies.size() > 1 && empresa == world_.companies[1].codigo) || i % 5 == 1) {
                    l.aliquotaIpi = k % 3 == 0 ? 5 : 0;
                }
                l.cst = p.grupoIcms == 3 ? QStringLiteral("010") : QStringLiteral("000");
                l.cfop = estrangeiro ? 7101 : (ufNota == ufEmpresa ? (p.grupoIcms == 3 ? 5405 : 5101) : 6101);
            }
            // A product sold by weight is billed by weight unless the line has its own unit, in
            // which case the quantity counts. With a unit weight of 1.0 both give the same amount
            // except at quantity 0: the line then bills one kilogram, while any other product
            // comes to 0.
            const double base =
                (l.produto && produtos_[std::size_t(*l.produto)].unidadePeso == QLatin1String("KG") &&
                 l.unidade.isEmpty())
                    ? l.peso
                    : l.quantidade;
            // Quantity 10 at 20.00 with a 5% discount gives 10 * 20 * 0.95 = 190.00, and 5% IPI on
            // that is 9.50. The IPI is kept beside the line total and is not part of it.
            l.total = arredonda(base * l.valorUnitario * (1 - l.desconto / 100));
            l.valorIpi = arredonda(l.total * l.aliquotaIpi / 100);
            itens.totalProdutos += l.total;
            itens.pesoLiquido += l.peso;
            itens.pesoBruto += l.peso * 1.04;
            itens.linhas.push_back(l);
        }
        return itens;
    }

    void notas() {
        // For each index the loop settles customer, company, load, category and states, draws the
        // lines, adds up the amounts, and then writes order, invoice, items, tax rows and
        // discount. Order and invoice share one sequence number, so they pair up one to one. The
        // writers live as long as the whole loop, and each value list must follow the column order
        // declared here.
        db::BulkWriter pedido(session_, QStringLiteral("ZANTO_VEN.PEDIDO"),
                              {"SEQUENCIAL_PEDIDO", "NUMERO_PEDIDO", "CODIGO_EMPRESA", "CODIGO_CLIENTE",
                               "CODIGO_REPRESENTANTE", "DATA_PEDIDO", "CODIGO_CATEGORIA_PEDIDO",
                               "CODIGO_CONDICAO_PAGAMENTO", "CODIGO_TIPO_COBRANCA", "SEQUENCIAL_REGIAO_VENDA",
                               "SEQUENCIAL_ROMANEIO", "SEQUENCIAL_PROPRIEDADE"});
        db::BulkWriter nota(session_, QStringLiteral("ZANTO_MAT.NOTA_SAIDA"),
                            {"SEQUENCIAL_NOTA_SAIDA",
                             "NOTA_SAIDA",
                             "SERIE",
                             "CODIGO_EMPRESA",
                             "CODIGO_CLIENTE",
                             "SEQUENCIAL_PEDIDO",
                             "SEQUENCIAL_ROMANEIO",
                             "ORDEM_CARREGAMENTO",
                             "CODIGO_TRANSPORTADORA",
                             "SEQUENCIAL_PROPRIEDADE",
                             "ORIGEM",
                             "DATA_EMISSAO",
                             "DATA_SAIDA",
                             "UF",
                             "SELO_FISCAL",
                             "DESCONTO_PROMOCIONAL",
                             "DESCONTO_CONCEDIDO",
                             "OBSERVACOES_CORPO",
                             "OBSERVACOES",
                             "FRETE",
                             "ALIQUOTA_FRETE",
                             "TIPO_FRETE",
                             "TOTAL_PRODUTOS",
                             "DESPESAS_ACESSORIAS",
                             "VALOR_TOTAL",
                             "DESTACA_ICMS",
                             "PLACA_VEICULO",
                             "QUANTIDADE_VOLUMES",
                             "ESPECIE_VOLUMES",
                             "MARCA",
                             "PESO_BRUTO",
                             "PESO_LIQUIDO"});
        db::BulkWriter item(session_, QStringLiteral("ZANTO_VEN.ITEM_SAIDA_PRODUTO"),
                            {"SEQUENCIAL_ITEM", "SEQUENCIAL_NOTA_SAIDA", "SEQUENCIAL_PRODUTO", "TIPO",
                             "DESCRICAO", "CODIGO_UNIDADE_MEDIDA", "QUANTIDADE", "PESO_LIQUIDO",
                             "VALOR_UNITARIO", "PERCENTUAL_DESCONTO", "VALOR_TOTAL", "ALIQUOTA_ICMS",
                             "ALIQUOTA_IPI", "VALOR_IPI", "CODIGO_SITUACAO_TRIBUTARIA",
                             "ID_CLASSIFICACAO_FISCAL", "CODIGO_NATUREZA_OPERACAO"});
        db::BulkWriter servico(session_, QStringLiteral("ZANTO_MAT.ITEM_NOTA_SERVICO"),
                               {"SEQUENCIAL_ITEM", "SEQUENCIAL_NOTA_SAIDA", "DESCRICAO", "NCM",
                                "CODIGO_CLASSIFICACAO", "CODIGO_SITUACAO_TRIBUTARIA", "CODIGO_UNIDADE_MEDIDA",
                                "QUANTIDADE", "PESO_LIQUIDO", "VALOR_UNITARIO", "TOTAL_ITEM", "ALIQUOTA_ICMS",
                                "ALIQUOTA_IPI", "VALOR_IPI", "CODIGO_NATUREZA_OPERACAO"});
        db::BulkWriter desconto(session_, QStringLiteral("ZANTO_MAT.NOTA_SAIDA_DESCONTO"),
                                {"SEQUENCIAL_NOTA_SAIDA", "TIPO_DESCONTO", "VALOR_DESCONTO"});
        db::BulkWriter tributacao(session_, QStringLiteral("ZANTO_FIS.TRIBUTACAO_SAIDA"),
                                  {"SEQUENCIAL_NOTA_SAIDA", "TIPO_IMPOSTO", "TIPO_TRIBUTACAO",
                                   "CODIGO_NATUREZA_OPERACAO", "BASE_CALCULO", "ALIQUOTA", "IMPOSTO_DEBITADO",
                                   "OBSERVACOES"});

        const int quantas = 60 * scale_;
        // Last number used per company. A missing company starts at 0, so its first invoice
        // becomes 1001 and each company counts on its own.
        std::map<int, int> numeroPorEmpresa;
        // Runs on across invoices and across both item tables, so an item number occurs once in
        // the whole data set.
        int sequencialItem = 0;
        // One entry is empty and one consists of blanks, so the layouts also meet invoices without
        // a visible kind of volume.
        static const char* const especies[] = {"CAIXA", "FARDO", "PALETE", "", "   ", "VOLUMES"};
        text::Progress progress(QStringLiteral("init"), invoicesUnit_, 600);
        for (int i = 0; i < quantas; ++i, progress.step()) {
            const DemoClient& cliente = clienteDa(i);
            const Romaneio& romaneio = romaneios_[std::size_t(i) % romaneios_.size()];
            const FixedInvoice* fixa = fixedInvoice(i);
            // The fixed case for the added company overrides the load's company; all other
            // invoices take it from their load.
            int empresa = fixa && fixa->soapCompany ? empresaSoap_ : romaneio.empresa;
            QString ufEmpresa;
            // Finds the company's state, which decides below between the tax treatment inside the
            // state and across states.
            for (const auto& e : empresas_)
                if (e.first == empresa) ufEmpresa = e.second;
            const bool servicoNota = i % 9 == 8; // every ninth invoice
            const int sequencial = i + 1;
            const int numero = 1000 + ++numeroPorEmpresa[empresa];
            // Suframa customers are invoiced on the reference date itself, the others on a day
            // drawn from the weeks before it.
            const double emissao =
                world_.referenceDate - double(cliente.suframa ? 0 : random_.between(0, 20));
            // Service invoices and those where i % 10 is 7 travel without a load; their load and
            // loading order are written as null.
            const bool semRomaneio = servicoNota || i % 10 == 7;
            // The counter moves only for invoices that are on the load, so the orders have no
            // gaps. With 12 loads, the sixth is offered indexes 5, 17, 29, 41 and 53; 17 and 53 go
            // without a load, and 5, 29 and 41 get orders 1, 2 and 3.
            const int ordem = semRomaneio ? 0 : romaneios_[std::size_t(i) % romaneios_.size()].proximaOrdem++;
            // The first matching test wins. Index 16 satisfies both i % 11 == 5 and i % 7 == 2 and
            // becomes category 2, not 3.
            const int categoria = i == 0 ? 3 : (i % 13 == 4 ? 4 : (i % 11 == 5 ? 2 : (i % 7 == 2 ? 3 : 1)));
            std::optional<int> propriedade;
            // Only invoices with an even index use the client's property, so such a client can
            // have invoices with and without one.
            for (const auto& p : propriedades_)
                if (p.first == cliente.codigo && i % 2 == 0) propriedade = p.second;
            // Decides the state below: foreign customers get EX, every third invoice the company's
            // own state, the rest the customer's state, which may happen to be the same one.
            const bool estrangeiro = cliente.tipoPessoa == QLatin1String("E");
            // Invoices inside the company's state, then across states.
            const QString ufNota = estrangeiro ? QStringLiteral("EX") : (i % 3 == 0 ? ufEmpresa : cliente.uf);

            const int n = quantidadeItens(i);
            Itens itens = itensDaNota(i, n, servicoNota, empresa, estrangeiro, ufNota, ufEmpresa);
            // A reference, so the text lines pushed below land in itens and are written together
            // with the others.
            std::vector<Linha>& linhas = itens.linhas;
            const double totalProdutos = itens.totalProdutos, pesoLiquido = itens.pesoLiquido,
                         pesoBruto = itens.pesoBruto;
            // Text lines of the invoice and of its load (the layouts that list
            // them print the load's only on its first invoice).
            if (!servicoNota && i % 8 == 7) {
                // Has no product, which makes the item row carry the description itself, and no
                // ICMS rate, which keeps it out of the tax rows.
                Linha taxa;
                taxa.tipo = 2;
                taxa.descricao = QStringLiteral("Taxa de entrega agendada");
                taxa.quantidade = 1;
                taxa.valorUnitario = 35;
                taxa.total = 35;
                taxa.cfop = 5101;
                linhas.push_back(taxa);
                // Pure text: quantity, price and total stay at 0.
                Linha carga;
                carga.tipo = 3;
                carga.descricao = QStringLiteral("Carga %1 - entregar na doca 2").arg(romaneio.sequencial);
                carga.cfop = 5101;
                linhas.push_back(carga);
            }

            // Freight comes with every fourth invoice and with all of category 3; the amount is
            // drawn only in those cases.
            const double frete = (i % 4 == 0 || categoria == 3) ? random_.money(40, 900) : 0;
            const double promocional = i % 6 == 2 ? 5 : (i == 0 ? 3 : 0);
            const double concedido = i % 10 == 4 ? 2 : 0;
            const double despesas = i % 15 == 14 ? random_.money(10, 80) : 0;
            // The promotional percentage reduces the products only; freight and extra expenses are
            // added in full. Products of 1000 with 5% off and 100 freight give 950 + 100 = 1050.
            const double valorTotal = arredonda(totalProdutos * (1 - promocional / 100) + frete + despesas);
            // Either a text of two lines, or one long line made of eight repetitions, or nothing.
            // The first test wins: index 7 satisfies both and gets the two lines, index 14 the
            // long one.
            QString obsCorpo;
            if (i % 5 == 2)
                obsCorpo = QStringLiteral("Pedido do cliente nº %1. Entregar das 7h às 11h.\r\nNão aceitamos "
                                          "devolução sem aviso prévio de 48 horas.")
                               .arg(random_.between(10000, 99999));
            else if (i % 7 == 0)
                obsCorpo = QStringLiteral("Mercadoria conferida e lacrada na expedição. ").repeated(8);

            // The order is dated three days before the invoice and numbered 50000 plus the
            // sequence, a number the invoice's reference text repeats. Agent and region become
            // null when the client has none, instead of pointing to a code 0.
            pedido.insert({inteiro(sequencial), inteiro(50000 + sequencial), inteiro(empresa),
                           inteiro(cliente.codigo),
                           cliente.agents.empty() ? Value() : inteiro(cliente.agents.front()),
                           dia(emissao - 3), inteiro(categoria), inteiro(1 + i % 4), inteiro(1 + i % 3),
                           cliente.regiao ? inteiro(cliente.regiao) : Value(),
                           semRomaneio ? Value() : inteiro(romaneio.sequencial),
                           propriedade ? inteiro(*propriedade) : Value()});
            // ORIGEM tells which table holds the items: S for ITEM_NOTA_SERVICO, A for
            // ITEM_SAIDA_PRODUTO, matching the branch in the item loop below. The freight rate is
            // 12 only where there is freight. Carrier, load, property, seal and reference text are
            // each null on some invoices, so that readers meet both cases.
            nota.insert({inteiro(sequencial),
                         inteiro(numero),
                         txt("1"),
                         inteiro(empresa),
                         inteiro(cliente.codigo),
                         inteiro(sequencial),
                         semRomaneio ? Value() : inteiro(romaneio.sequencial),
                         semRomaneio ? Value() : inteiro(ordem),
                         i % 12 == 11 ? Value() : inteiro(1 + i % 5),
                         propriedade ? inteiro(*propriedade) : Value(),
                         txt(servicoNota ? "S" : "A"),
                         dia(emissao),
                         dia(emissao + (i % 3 == 0 ? 0 : 1)),
                         txt(ufNota),
                         i % 4 == 1 ? txt(QStringLiteral("SF%1").arg(random_.digits(8))) : Value(),
                         num(promocional),
                         num(concedido),
                         txt(obsCorpo),
                         i % 3 == 1 ? txt(QStringLiteral("Ref. pedido %1").arg(50000 + sequencial)) : Value(),
                         num(frete),
                         num(frete > 0 ? 12 : 0),
                         txt(i % 5 == 3 ? "F" : "C"),
                         num(arredonda(totalProdutos)),
                         num(despesas),
                         num(valorTotal),
                         inteiro(i % 23 == 22 ? 0 : 1),
                         Value(),
                         inteiro(servicoNota ? 0 : std::max(1, n / 2)),
                         txt(especies[i % 6]),
                         txt(i % 2 ? "MORVANE" : ""),
                         num(arredonda(pesoBruto)),
                         num(arredonda(pesoLiquido))});

            // Sums taxable amount and tax per operation code, since one invoice can mix codes such
            // as 5101 and 5405. The map also hands the rows out in ascending order of code.
            std::map<double, std::pair<double, double>> porCfop; // base, imposto
            for (const Linha& l : linhas) {
                ++sequencialItem;
                if (servicoNota) {
                    // Service rows have neither product nor discount columns, and weight and IPI
                    // are written as 0.
                    servico.insert({inteiro(sequencialItem), inteiro(sequencial), txt(l.descricao),
                                    txt("00000000"), txt("S"), txt(l.cst), txt("SV"), num(l.quantidade),
                                    num(0), num(l.valorUnitario), num(l.total), num(l.aliquotaIcms), num(0),
                                    num(0), num(l.cfop)});
                } else {
                    // Null for the text lines. A product row leaves DESCRICAO null, as the name is
                    // in PRODUTO, while a text row has its description but neither product, tax
                    // situation nor classification.
                    const Produto* p = l.produto ? &produtos_[std::size_t(*l.produto)] : nullptr;
                    item.insert(
                        {inteiro(sequencialItem), inteiro(sequencial), p ? inteiro(p->sequencial) : Value(),
                         inteiro(l.tipo), p ? Value() : txt(l.descricao), txt(l.unidade), num(l.quantidade),
                         num(l.peso), num(l.valorUnitario), num(l.desconto), num(l.total),
                         num(l.aliquotaIcms), num(l.aliquotaIpi), num(l.valorIpi), p ? txt(l.cst) : Value(),
                         p ? inteiro(p->classificacao) : Value(), num(l.cfop)});
                }
                // Lines without ICMS add nothing, so a foreign invoice ends up with no tax rows at
                // all.
                if (l.aliquotaIcms > 0) {
                    // The reference is needed for the sums to reach the map; a new code starts
                    // with both at zero.
                    auto& t = porCfop[l.cfop];
                    t.first += l.total;
                    t.second += l.total * l.aliquotaIcms / 100;
                }
            }
            // The rate is worked back from the sums: a tax of 36 on a base of 200 gives 18. The
            // check on the base avoids dividing by zero when the taxed lines of a code add up to
            // nothing, as a single line of quantity 0 can do. Codes from 6000 up are labelled as
            // crossing a state border.
            for (const auto& [cfop, valores] : porCfop)
                tributacao.insert(
                    {inteiro(sequencial), inteiro(1), inteiro(1), num(cfop), num(arredonda(valores.first)),
                     num(valores.first > 0 ? arredonda(100 * valores.second / valores.first) : 0),
                     num(arredonda(valores.second)),
                     txt(cfop >= 6000 ? "Operação interestadual" : "Operação interna")});
            // 7% of the products, so 1000 gives a discount of 70. It is recorded in its own row
            // and does not change the total already written to the invoice.
            if (cliente.suframa && !servicoNota)
                desconto.insert({inteiro(sequencial), txt("SF"), num(arredonda(totalProdutos * 0.07))});
        }
    }

    db::Session& session_;
    DemoRandom& random_;
    const DemoWorld& world_;
    // Multiplies the row counts: 1 means 60 invoices on 12 loads. The catalogue, carriers and
    // drivers do not grow with it.
    int scale_;
    QString invoicesUnit_;
    // Holds 0 until empresaSoap has chosen the code.
    int empresaSoap_ = 0;
    std::vector<std::pair<int, QString>> empresas_; // code, state
    // A product's position is its sequence minus one, and Linha::produto relies on the positions
    // staying fixed once the catalogue is filled.
    std::vector<Produto> produtos_;
    std::vector<int> motoristas_;
    std::vector<std::pair<int, int>> propriedades_; // client, property
    // Not constant after romaneios: notas advances the proximaOrdem of the entries while it
    // assigns invoices.
    std::vector<Romaneio> romaneios_;
};

} // namespace

// Runs a temporary generator, so nothing is kept after the call and the references need to live
// only that long. Most ids are fixed and start at 1, so a second call on the same tables would
// insert the same keys again; drivers are the exception and continue from the highest existing
// number.
void generateInvoiceDemoData(db::Session& session, DemoRandom& random, const DemoWorld& world, int scale,
                             const QString& invoicesUnit) {
    InvoiceGenerator(session, random, world, scale, invoicesUnit).run();
}

} // namespace hostdb
