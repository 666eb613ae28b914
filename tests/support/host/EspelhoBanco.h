// An in-memory host database with one company, one customer, one load and the
// rows an invoice mirror reads, plus builders for invoices and their items.
// Shared by the invoice-mirror tests and its benchmark, so it stays free of
// any test framework.
#pragma once

#include "MemoryHostDb.h"

#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace espelho_teste {

// 15 March 2023 (day count), the invoices' issue date.
constexpr double kEmissao = 45000;

// The defaults point at rows the EspelhoBanco constructor inserts: customer 500, order 300, load
// 900 and carrier 1. A test that changes one of these keys has to add the matching row itself if
// the code it exercises reads it.
struct Nota {
    // 0 lets addNota derive the key from numero.
    int sequencial = 0;
    int numero = 0;
    // Also decides the item table: insereItem writes product items for "A" and service items for
    // anything else.
    QString origem = QStringLiteral("A");
    int cliente = 500;
    // An empty optional is stored as null, which gives an invoice without an order; romaneio and
    // transportadora work the same way.
    std::optional<int> pedido = 300;
    std::optional<int> romaneio = 900;
    std::optional<int> transportadora = 1;
    int ordemCarregamento = 1;
    double descontoPromocional = 0;
    double descontoConcedido = 0;
    QString observacoesCorpo;
    QString observacoes;
    double frete = 0;
    double aliquotaFrete = 12;
    QString tipoFrete = QStringLiteral("C");
    QString uf = QStringLiteral("SP");
    // 0 means "sum the items", so an explicit total of zero cannot be asked for while the items
    // have a value.
    double totalProdutos = 0;
    // 0 means the item total plus frete. Discounts, despesas and IPI are not worked in, so a test
    // that needs them in the total sets it here.
    double valorTotal = 0;
    double despesas = 0;
    QString selo;
    int volumes = 3;
    QString especie = QStringLiteral("CAIXA");
    QString marca = QStringLiteral("MORVANE");
    double pesoBruto = 130.5;
    double pesoLiquido = 120.25;
    QString placa;
};

// Serves both item tables. For a service item insereItem ignores produto, tipo, unidade,
// aliquotaIpi, valorIpi and classificacao, and writes fixed values or nothing in their place.
struct Item {
    std::optional<int> produto = 10; // CODIGO_PRODUTO of a product made by addProduto; none: a text line
    int tipo = 1;
    QString descricao; // text lines
    QString unidade;   // the item's own unit; empty: none
    double quantidade = 1;
    // Stored in PESO_LIQUIDO as given; it is not multiplied by quantidade.
    double peso = 1;
    double valorUnitario = 10;
    double aliquotaIcms = 18;
    double aliquotaIpi = 0;
    // Stored as given and not worked out from aliquotaIpi, so a test with IPI sets both.
    double valorIpi = 0;
    QString cst = QStringLiteral("000");
    // The classification row 1 from the constructor; empty stores null.
    std::optional<int> classificacao = 1;
    // Matches the NATUREZA_OPERACAO row the constructor inserts; another code has no description
    // until a test adds one.
    double cfop = 5101;
};

// Two databases, the inherited "Data_Base" and hostDatabase, are attached to one memory session,
// so rows inserted through run() can be read through either. The constructor inserts the fixed
// rows; a test then adds invoices with addNota, perhaps more items with addItem, and marks those
// to print with selecionaNotas.
class EspelhoBanco : public testsupport::MemoryHostDb {
public:
    // Company 1 with its parameters (no fiscal seal, IPI or freight on the
    // invoice), customer 500, order 300, load 900 and product 10, as user
    // TESTE at 13:45:30 on the issue date.
    EspelhoBanco()
        : MemoryHostDb(QStringLiteral("teste")) {
        // 13:45:30 is 49530 seconds, or about 0.5733 of a day, so the clock stands at about
        // 45000.5733. The divisor must stay a double: in integers the fraction would be 0, which
        // is midnight.
        session->setClock(kEmissao + (13 * 3600 + 45 * 60 + 30) / 86400.0);
        hostDatabase.attach(session->handle());

        run("INSERT INTO ZANTO.USUARIO (USERNAME, NOME, ATIVO, ACESSA_TODAS_EMPRESAS) VALUES ('TESTE', "
            "'Teste', 1, 1)");
        // An UPDATE changes only rows already in CONFIG_ZANTO and would do nothing on an empty
        // table. TABELA_PAUTA 1 is the key of the price table inserted further down.
        run("UPDATE ZANTO.CONFIG_ZANTO SET CALCULO_FATURAMENTO = 'METODO_C', TABELA_PAUTA = 1");
        run("INSERT INTO ZANTO.MUNICIPIO (CODIGO_MUNICIPIO, NOME, UF) VALUES (3550308, 'SAO PAULO', 'SP')");
        run("INSERT INTO ZANTO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CNPJ, INSCRICAO_ESTADUAL, "
            "ENDERECO, NUMERO, "
            "BAIRRO, CIDADE, UF, CEP, RAMO_ATIVIDADE) VALUES (1, 'MORVANE ALIMENTOS LTDA', '11222333000181', "
            "'110042490114', 'RUA DAS INDUSTRIAS', '100', 'DISTRITO', 'SAO PAULO', 'SP', '01001000', "
            "'ALIMENTOS')");
        run("INSERT INTO ZANTO_VEN.PARAMETROS (CODIGO_EMPRESA, UTILIZA_SELO_FISCAL, IMPRIME_IPI_NOTA, "
            "PERCENTUAL_BASE, IMPRIME_FRETE_NOTA) VALUES (1, 0, 0, 0, 0)");
        run("INSERT INTO ZANTO_FIN.REGIAO_VENDA (SEQUENCIAL_REGIAO_VENDA, NOME) VALUES (1, 'CAPITAL')");
        // Customer 500 is split over two rows: this one holds the address and state registration,
        // and the CLIENTE row below holds the CGC and points here through ID_ENTIDADE 100.
        run("INSERT INTO ZANTO_VEN.ENTIDADE (ID_ENTIDADE, NOME, TIPO_PESSOA, ENDERECO, NUMERO, BAIRRO, "
            "CIDADE, UF, "
            "CEP, FONE, INSCRICAO_ESTADUAL) VALUES (100, 'SUPERMERCADO BOA VISTA LTDA', 'J', 'AV PAULISTA', "
            "'1500', "
            "'BELA VISTA', 'SAO PAULO', 'SP', '01310200', '1133334444', '111222333444')");
        run("INSERT INTO ZANTO_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, TIPO_PESSOA, RAZAO_SOCIAL, "
            "NOME_FANTAZIA, "
            "CGC, UF, CODIGO_MUNICIPIO) VALUES (500, 100, 'J', 'SUPERMERCADO BOA VISTA LTDA', 'BOA VISTA', "
            "'12345678000195', 'SP', 3550308)");
        run("INSERT INTO ZANTO_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, RAZAO_SOCIAL, NOME_FANTASIA) "
            "VALUES (7, 'JOAO REPRESENTACOES LTDA', 'JOAO')");
        run("INSERT INTO ZANTO_VEN.CATEGORIA_PEDIDO (CODIGO_CATEGORIA_PEDIDO, DESCRICAO, VALIDA_SUFRAMA) "
            "VALUES (1, 'VENDA', 1)");
        // Three instalments, the first after 30 days and then every 30, give the 30, 60 and 90 of
        // the description.
        run("INSERT INTO ZANTO_VEN.CONDICAO_PAGAMENTO (CODIGO_CONDICAO_PAGAMENTO, DESCRICAO, PARCELAS, "
            "DIAS_PRIMEIRA, INTERVALO) VALUES (1, '30/60/90', 3, 30, 30)");
        run("INSERT INTO ZANTO_VEN.TRANSPORTADORA (CODIGO_TRANSPORTADORA, RAZAO_SOCIAL, CGC, "
            "INSCRICAO_ESTADUAL, "
            "ENDERECO, CIDADE, UF) VALUES (1, 'TRANSPORTES RAPIDO LTDA', '44555666000172', '222333444555', "
            "'ROD ANHANGUERA KM 20', 'JUNDIAI', 'SP')");
        // MATRICULA and CODIGO_FUNCIONARIO differ on purpose of lookup: load 900 names its driver
        // by 55, so a join on MATRICULA finds nobody.
        run("INSERT INTO ZANTO_RH.FUNCIONARIO (MATRICULA, NOME, CODIGO_FUNCIONARIO) VALUES (1, 'CARLOS DA "
            "SILVA', 55)");
        run("INSERT INTO ZANTO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA_ROMANEIO, "
            "CODIGO_MOTORISTA, "
            "PLACA_VEICULO) VALUES (900, 1, :d, 55, 'ABC1234')",
            {{QStringLiteral("d"), db::Value::dateTime(kEmissao)}});
        // Dated 44995, which is 10 March 2023, five days before the invoices. The order's key is
        // 300 while its number is 4711.
        addPedido(300, 4711, kEmissao - 5);
        run("INSERT INTO ZANTO_VEN.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, DESCRICAO) "
            "VALUES (5101, 'VENDA DE PRODUCAO DO ESTABELECIMENTO')");
        // This NCM differs from the 19059090 addProduto gives each product, and from the 99887766
        // of service items, so a printed value shows which row it was read from.
        run("INSERT INTO ZANTO_FIS.CLASSIFICACAO_FISCAL (ID_CLASSIFICACAO_FISCAL, CODIGO_CLASSIFICACAO, "
            "CODIGO_NCM) "
            "VALUES (1, 'A', '19053100')");
        run("INSERT INTO ZANTO_VEN.TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, DESCRICAO) VALUES (1, 'PAUTA "
            "FISCAL')");
        // Stored under SEQUENCIAL_PRODUTO 1010; it is the product an Item refers to by default.
        addProduto(10, QStringLiteral("BISCOITO AMANTEIGADO 400G"));
        // Selects the company in the session with the same routine as the inherited setCompany;
        // the company's own row was inserted above.
        session->execute(QStringLiteral("BEGIN ZANTO.PKG_ZANTO.SET_EMPRESA(1); END;"));
    }

    // Plain string literals select this overload and are decoded as UTF-8; a QString goes to the
    // one below.
    void run(const char* sql, const std::map<QString, db::Value>& params = {}) {
        session->execute(QString::fromUtf8(sql), params);
    }
    void run(const QString& sql, const std::map<QString, db::Value>& params = {}) {
        session->execute(sql, params);
    }

    // An order of customer 500 in company 1, on load 900.
    void addPedido(int sequencial, int numero, double data) {
        // Only key, number and date vary. Representative 7, category 1, payment condition 1 and
        // region 1 are rows from the constructor.
        run("INSERT INTO ZANTO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, CODIGO_CLIENTE, "
            "CODIGO_REPRESENTANTE, DATA_PEDIDO, CODIGO_CATEGORIA_PEDIDO, CODIGO_CONDICAO_PAGAMENTO, "
            "SEQUENCIAL_REGIAO_VENDA, SEQUENCIAL_ROMANEIO) VALUES (:s, :n, 1, 500, 7, :d, 1, 1, 1, 900)",
            {{QStringLiteral("s"), db::Value::integer(sequencial)},
             {QStringLiteral("n"), db::Value::integer(numero)},
             {QStringLiteral("d"), db::Value::dateTime(data)}});
    }

    // A product with CODIGO_PRODUTO codigo (SEQUENCIAL_PRODUTO codigo + 1000).
    void addProduto(int codigo, const QString& descricao, const QString& unidade = QStringLiteral("CX"),
                    const QString& unidadePeso = QString()) {
        // The two keys differ by 1000, so code 10 has the key 1010 and one cannot pass for the
        // other. insereItem repeats this offset to find the product, so both must change together.
        // Classification 1 and the package weight of 0.5 are the same for each product.
        run(QStringLiteral(
                "INSERT INTO ZANTO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, "
                "CODIGO_UNIDADE_MEDIDA, CODIGO_UNIDADE_PESO, PESO_EMBALAGEM, NCM, ID_CLASSIFICACAO_FISCAL, "
                "CODIGO_GRUPO_ICMS) VALUES (:s, :c, :d, :u, :p, 0.5, '19059090', 1, 1)"),
            {{QStringLiteral("s"), db::Value::integer(codigo + 1000)},
             {QStringLiteral("c"), db::Value::integer(codigo)},
             {QStringLiteral("d"), db::Value::text(descricao)},
             {QStringLiteral("u"), db::Value::text(unidade)},
             {QStringLiteral("p"), db::Value::text(unidadePeso)}});
    }

    // Creates the invoice; totals left at 0 are filled from its items.
    int addNota(const Nota& n, const std::vector<Item>& itens) {
        // Number 123 without a key gets 70123. Two invoices with the same number therefore need
        // explicit keys.
        const int sequencial = n.sequencial ? n.sequencial : n.numero + 70000;
        // Turns an empty optional into a null parameter.
        auto opt = [](const std::optional<int>& v) { return v ? db::Value::integer(*v) : db::Value(); };
        // Gross value of the items, without IPI or discounts: 3 at 10 and 1 at 4.5 make 34.5. With
        // a frete of 5 and both totals left at 0, TOTAL_PRODUTOS becomes 34.5 and VALOR_TOTAL
        // 39.5.
        double total = 0;
        for (const Item& i : itens)
            total += i.quantidade * i.valorUnitario;
        // Some columns are the same for each invoice: company 1, DESTACA_ICMS 1, issue on kEmissao
        // and departure one day later.
        run(QStringLiteral(
                "INSERT INTO ZANTO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, CODIGO_EMPRESA, "
                "CODIGO_CLIENTE, "
                "SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO, ORDEM_CARREGAMENTO, CODIGO_TRANSPORTADORA, ORIGEM, "
                "DATA_EMISSAO, DATA_SAIDA, UF, SELO_FISCAL, DESCONTO_PROMOCIONAL, DESCONTO_CONCEDIDO, "
                "OBSERVACOES_CORPO, OBSERVACOES, FRETE, ALIQUOTA_FRETE, TIPO_FRETE, TOTAL_PRODUTOS, "
                "DESPESAS_ACESSORIAS, VALOR_TOTAL, DESTACA_ICMS, PLACA_VEICULO, QUANTIDADE_VOLUMES, "
                "ESPECIE_VOLUMES, MARCA, PESO_BRUTO, PESO_LIQUIDO) VALUES (:seq, :num, 1, :cli, :ped, :rom, "
                ":ordem, "
                ":transp, :origem, :emissao, :saida, :uf, :selo, :dp, :dc, :obscorpo, :obs, :frete, "
                ":aliqfrete, "
                ":tipofrete, :tp, :desp, :vt, 1, :placa, :vol, :esp, :marca, :pb, :pl)"),
            {{QStringLiteral("seq"), db::Value::integer(sequencial)},
             {QStringLiteral("num"), db::Value::integer(n.numero)},
             {QStringLiteral("cli"), db::Value::integer(n.cliente)},
             {QStringLiteral("ped"), opt(n.pedido)},
             {QStringLiteral("rom"), opt(n.romaneio)},
             {QStringLiteral("ordem"), db::Value::integer(n.ordemCarregamento)},
             {QStringLiteral("transp"), opt(n.transportadora)},
             {QStringLiteral("origem"), db::Value::text(n.origem)},
             {QStringLiteral("emissao"), db::Value::dateTime(kEmissao)},
             {QStringLiteral("saida"), db::Value::dateTime(kEmissao + 1)},
             {QStringLiteral("uf"), db::Value::text(n.uf)},
             {QStringLiteral("selo"), db::Value::text(n.selo)},
             {QStringLiteral("dp"), db::Value::fromDouble(n.descontoPromocional)},
             {QStringLiteral("dc"), db::Value::fromDouble(n.descontoConcedido)},
             {QStringLiteral("obscorpo"), db::Value::text(n.observacoesCorpo)},
             {QStringLiteral("obs"), db::Value::text(n.observacoes)},
             {QStringLiteral("frete"), db::Value::fromDouble(n.frete)},
             {QStringLiteral("aliqfrete"), db::Value::fromDouble(n.aliquotaFrete)},
             {QStringLiteral("tipofrete"), db::Value::text(n.tipoFrete)},
             {QStringLiteral("tp"), db::Value::fromDouble(n.totalProdutos ? n.totalProdutos : total)},
             {QStringLiteral("desp"), db::Value::fromDouble(n.despesas)},
             {QStringLiteral("vt"), db::Value::fromDouble(n.valorTotal ? n.valorTotal : total + n.frete)},
             {QStringLiteral("placa"), db::Value::text(n.placa)},
             {QStringLiteral("vol"), db::Value::integer(n.volumes)},
             {QStringLiteral("esp"), db::Value::text(n.especie)},
             {QStringLiteral("marca"), db::Value::text(n.marca)},
             {QStringLiteral("pb"), db::Value::fromDouble(n.pesoBruto)},
             {QStringLiteral("pl"), db::Value::fromDouble(n.pesoLiquido)}});
        // The items follow the header, so the invoice they refer to is already there. They take
        // the origin from n, which saves reading it back.
        for (const Item& i : itens)
            insereItem(sequencial, n.origem, i);
        // The key, not the number: addItem and selecionaNotas expect this value.
        return sequencial;
    }

    // Adds an item to an invoice made earlier. The totals in NOTA_SAIDA stay as addNota wrote
    // them, so they no longer match the items unless the test allows for it.
    void addItem(int notaSequencial, const Item& i) {
        // The caller passes only the key, so the origin is read from the stored row to reach the
        // same item table as the invoice's first items.
        insereItem(notaSequencial, notaOrigem(notaSequencial), i);
    }

    // Expects an invoice that was already added, since the first row is read without testing for
    // an empty result.
    QString notaOrigem(int sequencial) {
        db::Query q(hostDatabase);
        q.sql().add(
            QStringLiteral("SELECT ORIGEM FROM ZANTO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :s"));
        // The key is bound as a floating value; a double holds each int exactly, so the comparison
        // still matches.
        q.paramByName(QStringLiteral("s")).setAsFloat(sequencial);
        q.open();
        return q[QStringLiteral("ORIGEM")].asString();
    }

    // The host's selection of invoices to print (ZANTO.CLAUSULA_IN, key 1).
    void selecionaNotas(const std::vector<int>& sequenciais) {
        // Each call replaces the previous selection, and an empty list leaves nothing selected.
        // Rows under other keys are kept.
        run("DELETE FROM ZANTO.CLAUSULA_IN WHERE CHAVE = 1");
        for (int s : sequenciais)
            run("INSERT INTO ZANTO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, :n)",
                {{QStringLiteral("n"), db::Value::integer(s)}});
    }

    // Attached to the base class's session. As a member of the derived class it is destroyed
    // before that session.
    db::Database hostDatabase{QStringLiteral("HOST_ESPELHO")};
    // Last item key given out, shared by all invoices of this object.
    int itemCounter = 0;

private:
    // Invoices of origin A carry product items; any other origin, service items.
    void insereItem(int notaSequencial, const QString& origem, const Item& i) {
        // Incremented before use, so the first item gets 1. Both item tables draw on the same
        // counter, and keys rise in the order items are added.
        const int sequencialItem = ++itemCounter;
        // An exact comparison: a lower-case "a" counts as a service invoice too.
        if (origem != QLatin1String("A")) {
            // NCM, classification and unit are fixed here, so what Item says about unit or
            // classification has no effect on a service item. TOTAL_ITEM is quantity times unit
            // price.
            run(QStringLiteral(
                    "INSERT INTO ZANTO_MAT.ITEM_NOTA_SERVICO (SEQUENCIAL_ITEM, SEQUENCIAL_NOTA_SAIDA, "
                    "DESCRICAO, NCM, CODIGO_CLASSIFICACAO, CODIGO_SITUACAO_TRIBUTARIA, "
                    "CODIGO_UNIDADE_MEDIDA, QUANTIDADE, PESO_LIQUIDO, VALOR_UNITARIO, TOTAL_ITEM, "
                    "ALIQUOTA_ICMS, CODIGO_NATUREZA_OPERACAO) VALUES (:si, :sn, :d, '99887766', 'S', :cst, "
                    "'UN', :q, :p, :vu, :t, :ai, :cfop)"),
                {{QStringLiteral("si"), db::Value::integer(sequencialItem)},
                 {QStringLiteral("sn"), db::Value::integer(notaSequencial)},
                 {QStringLiteral("d"), db::Value::text(i.descricao)},
                 {QStringLiteral("cst"), db::Value::text(i.cst)},
                 {QStringLiteral("q"), db::Value::fromDouble(i.quantidade)},
                 {QStringLiteral("p"), db::Value::fromDouble(i.peso)},
                 {QStringLiteral("vu"), db::Value::fromDouble(i.valorUnitario)},
                 {QStringLiteral("t"), db::Value::fromDouble(i.quantidade * i.valorUnitario)},
                 {QStringLiteral("ai"), db::Value::fromDouble(i.aliquotaIcms)},
                 {QStringLiteral("cfop"), db::Value::fromDouble(i.cfop)}});
            // Without this return a service item would be stored a second time as a product item.
            return;
        }
        // Product items reach their product by key, so code 10 is written as 1010, the offset
        // addProduto uses; without a product the key is null and descricao carries the text.
        // VALOR_TOTAL leaves IPI out: 2.5 at 10 gives 25 whatever valorIpi holds.
        run(QStringLiteral(
                "INSERT INTO ZANTO_VEN.ITEM_SAIDA_PRODUTO (SEQUENCIAL_ITEM, SEQUENCIAL_NOTA_SAIDA, "
                "SEQUENCIAL_PRODUTO, TIPO, DESCRICAO, CODIGO_UNIDADE_MEDIDA, QUANTIDADE, PESO_LIQUIDO, "
                "VALOR_UNITARIO, VALOR_TOTAL, ALIQUOTA_ICMS, ALIQUOTA_IPI, VALOR_IPI, "
                "CODIGO_SITUACAO_TRIBUTARIA, ID_CLASSIFICACAO_FISCAL, CODIGO_NATUREZA_OPERACAO) VALUES "
                "(:si, :sn, :sp, :tipo, :d, :u, :q, :p, :vu, :t, :ai, :aipi, :vipi, :cst, :cf, :cfop)"),
            {{QStringLiteral("si"), db::Value::integer(sequencialItem)},
             {QStringLiteral("sn"), db::Value::integer(notaSequencial)},
             {QStringLiteral("sp"), i.produto ? db::Value::integer(*i.produto + 1000) : db::Value()},
             {QStringLiteral("tipo"), db::Value::integer(i.tipo)},
             {QStringLiteral("d"), db::Value::text(i.descricao)},
             {QStringLiteral("u"), db::Value::text(i.unidade)},
             {QStringLiteral("q"), db::Value::fromDouble(i.quantidade)},
             {QStringLiteral("p"), db::Value::fromDouble(i.peso)},
             {QStringLiteral("vu"), db::Value::fromDouble(i.valorUnitario)},
             {QStringLiteral("t"), db::Value::fromDouble(i.quantidade * i.valorUnitario)},
             {QStringLiteral("ai"), db::Value::fromDouble(i.aliquotaIcms)},
             {QStringLiteral("aipi"), db::Value::fromDouble(i.aliquotaIpi)},
             {QStringLiteral("vipi"), db::Value::fromDouble(i.valorIpi)},
             {QStringLiteral("cst"), db::Value::text(i.cst)},
             {QStringLiteral("cf"), i.classificacao ? db::Value::integer(*i.classificacao) : db::Value()},
             {QStringLiteral("cfop"), db::Value::fromDouble(i.cfop)}});
    }
};

} // namespace espelho_teste
