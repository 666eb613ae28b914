// The invoice side's host functions: due dates of an order's invoice, the
// operation code and its description, and the ICMS and IPI figures of an
// invoice, all computed from the invoice's own rows.
#include "hostdb/InvoiceHostObjects.h"

#include "HostRoutines.h"
#include "SessionSql.h"

#include <QStringList>
#include <cmath>
#include <optional>

namespace hostdb {

namespace {

// Rounds to cents, halves away from zero: 12.346 becomes 1234.6, then 1235, then 12.35.
double round2(double v) {
    return std::round(v * 100.0) / 100.0;
}

// Substitution applies to items whose tax situation ends in 10, 30 or 70;
// the added-value margin is the one the host uses for every product.
constexpr double kMargemSubstituicao = 0.40;
// Percentage used when the invoice's state has no internal rate above zero, which includes an
// invoice whose state is not found.
constexpr double kAliquotaInternaPadrao = 18.0;

// Running sums over the items, kept at full precision until icmsNota rounds them. The zero
// defaults mean that an invoice without items yields zeros, not nulls.
struct IcmsNota {
    double base = 0;
    double imposto = 0;
    double ipi = 0;
    double baseSubstituicao = 0;
    double impostoSubstituicao = 0;
};

// The invoice's items of both kinds with what the ICMS figures need.
const char* kItensIcms =
    R"(SELECT I.VALOR_TOTAL VALOR, I.ALIQUOTA_ICMS, I.VALOR_IPI, I.CODIGO_SITUACAO_TRIBUTARIA CST
  FROM ZANTO_VEN.ITEM_SAIDA_PRODUTO I
 WHERE I.SEQUENCIAL_NOTA_SAIDA = :SEQ
   AND I.SEQUENCIAL_PRODUTO IS NOT NULL
UNION ALL
SELECT S.TOTAL_ITEM VALOR, S.ALIQUOTA_ICMS, S.VALOR_IPI, S.CODIGO_SITUACAO_TRIBUTARIA CST
  FROM ZANTO_MAT.ITEM_NOTA_SERVICO S
 WHERE S.SEQUENCIAL_NOTA_SAIDA = :SEQ)";

// The outer joins keep the invoice's row even when it has no order, category or state. NVL then
// turns the missing figures into 0, so discount, freight and the freight flag simply have no
// effect.
const char* kNotaIcms = R"(SELECT NVL(N.DESCONTO_PROMOCIONAL, 0) DESCONTO, NVL(N.FRETE, 0) FRETE,
       NVL(N.ALIQUOTA_FRETE, 0) ALIQUOTA_FRETE, NVL(C.CALCULA_ICMS_SOBRE_FRETE, 0) ICMS_FRETE,
       NVL(E.ALIQUOTA_ICMS_INTERNA, 0) ALIQUOTA_INTERNA
  FROM ZANTO_MAT.NOTA_SAIDA N, ZANTO_VEN.PEDIDO P, ZANTO_VEN.CATEGORIA_PEDIDO C, ZANTO.ESTADO E
 WHERE N.SEQUENCIAL_NOTA_SAIDA = :SEQ
   AND P.SEQUENCIAL_PEDIDO (+) = N.SEQUENCIAL_PEDIDO
   AND C.CODIGO_CATEGORIA_PEDIDO (+) = P.CODIGO_CATEGORIA_PEDIDO
   AND E.UF (+) = N.UF)";

// Compares only the last two digits, so "10" and "010" both count while "060" does not. An empty
// code matches none of them.
bool substituicao(const QString& cst) {
    return cst.endsWith(QLatin1String("10")) || cst.endsWith(QLatin1String("30")) ||
           cst.endsWith(QLatin1String("70"));
}

// Works out all five figures in one pass over the items, or gives nothing for a null number or an
// unknown invoice. Take an item of 1000 with 50 of IPI, a 12% rate, a 10% discount and an 18%
// internal rate: the value becomes 900 and the ICMS 108. If the item is under substitution, its
// base is (900 + 50) * 1.4 = 1330 and its tax 239.40 - 108 = 131.40.
std::optional<IcmsNota> icmsNota(db::Session& session, const db::Value& sequencial) {
    if (sequencial.isNull()) return std::nullopt;
    SessionQuery nota(session, QString::fromUtf8(kNotaIcms));
    nota.bind(QStringLiteral("SEQ"), db::Value::fromDouble(sequencial.asFloat())).open();
    if (nota->eof()) return std::nullopt;
    // The discount is a percentage: 10 gives a factor of 0.9.
    const double fator = 1 - nota->fieldByName(QStringLiteral("DESCONTO")).asFloat() / 100;
    double aliquotaInterna = nota->fieldByName(QStringLiteral("ALIQUOTA_INTERNA")).asFloat();
    if (aliquotaInterna <= 0) aliquotaInterna = kAliquotaInternaPadrao;

    IcmsNota r;
    // The query uses UNION ALL, so two items with identical figures both count; a plain UNION
    // would merge them and lower the totals.
    SessionQuery itens(session, QString::fromUtf8(kItensIcms));
    itens.bind(QStringLiteral("SEQ"), db::Value::fromDouble(sequencial.asFloat())).open();
    for (; !itens->eof(); itens->next()) {
        // The discount reduces the item's value only; its IPI is taken as stored.
        const double valor = itens->fieldByName(QStringLiteral("VALOR")).asFloat() * fator;
        const double aliquota = itens->fieldByName(QStringLiteral("ALIQUOTA_ICMS")).asFloat();
        const double ipi = itens->fieldByName(QStringLiteral("VALOR_IPI")).asFloat();
        r.ipi += ipi;
        // An item without a rate stays out of the ICMS base, yet its IPI is still summed and it
        // can still enter the substitution figures below.
        if (aliquota > 0) {
            r.base += valor;
            r.imposto += valor * aliquota / 100;
        }
        if (substituicao(itens->fieldByName(QStringLiteral("CST")).asString())) {
            const double baseSt = (valor + ipi) * (1 + kMargemSubstituicao);
            r.baseSubstituicao += baseSt;
            // The item's own ICMS is deducted from the substitution tax. The floor at zero works
            // per item, so one with a high rate can't reduce the tax of the others: 100 at 26%
            // without IPI, with an 18% internal rate, gives 25.20 - 26 and counts as 0.
            r.impostoSubstituicao += std::max(0.0, baseSt * aliquotaInterna / 100 - valor * aliquota / 100);
        }
    }
    // Freight is added once per invoice, at its own rate and without the promotional discount, and
    // only if the order's category asks for it.
    if (nota->fieldByName(QStringLiteral("ICMS_FRETE")).asFloat() == 1) {
        const double frete = nota->fieldByName(QStringLiteral("FRETE")).asFloat();
        r.base += frete;
        r.imposto += frete * nota->fieldByName(QStringLiteral("ALIQUOTA_FRETE")).asFloat() / 100;
    }
    // Rounding waits until the sums are complete. Three taxes of 0.333 give 1.00 this way, while
    // rounding each one first would give 0.99.
    r.base = round2(r.base);
    r.imposto = round2(r.imposto);
    r.ipi = round2(r.ipi);
    r.baseSubstituicao = round2(r.baseSubstituicao);
    r.impostoSubstituicao = round2(r.impostoSubstituicao);
    return r;
}

// Builds one host function per figure; the member pointer selects which field of the result is
// returned. The closure keeps the nome pointer and not a copy of the text, so callers must pass a
// string that outlives the registration, such as a literal.
db::HostRoutine icmsFunction(const char* nome, double IcmsNota::*figura) {
    return [nome, figura](db::Session& session, const std::vector<db::Value>& args) -> db::Value {
        requireArguments(nome, args, 1);
        const auto nota = icmsNota(session, args[0]);
        // A missing invoice gives null, which callers can tell apart from a computed figure of 0.
        return nota ? db::Value::fromDouble((*nota).*figura) : db::Value();
    };
}

// The operation codes of the invoice's items, smallest first.
struct Naturezas {
    // Both lists are filled from the same rows, so equal positions belong to the same operation
    // code.
    QStringList codigos;
    QStringList descricoes;
};

// Whole codes are printed without a decimal part, so 5102 gives "5102" and not "5102,0". Other
// codes keep exactly one decimal place: 5405.5 gives "5405,5".
QString codigoTexto(double codigo) {
    if (codigo == std::trunc(codigo)) return QString::number(qint64(codigo));
    // Codes with a decimal (5405.5) are written the Brazilian way.
    return QString::number(codigo, 'f', 1).replace(u'.', u',');
}

// Collects the distinct codes of product and service items; a null invoice number gives empty
// lists without a query.
Naturezas naturezas(db::Session& session, const db::Value& sequencial) {
    Naturezas r;
    if (sequencial.isNull()) return r;
    // The inner UNION lists a code once even if items in both tables use it. The outer join keeps
    // a code that has no row in NATUREZA_OPERACAO, so it is still returned.
    SessionQuery q(
        session,
        QStringLiteral(
            "SELECT DISTINCT X.CODIGO_NATUREZA_OPERACAO CODIGO, NO.DESCRICAO\n"
            "  FROM (SELECT CODIGO_NATUREZA_OPERACAO FROM ZANTO_VEN.ITEM_SAIDA_PRODUTO\n"
            "         WHERE SEQUENCIAL_NOTA_SAIDA = :SEQ AND CODIGO_NATUREZA_OPERACAO IS NOT NULL\n"
            "        UNION\n"
            "        SELECT CODIGO_NATUREZA_OPERACAO FROM ZANTO_MAT.ITEM_NOTA_SERVICO\n"
            "         WHERE SEQUENCIAL_NOTA_SAIDA = :SEQ AND CODIGO_NATUREZA_OPERACAO IS NOT NULL) X,\n"
            "       ZANTO_VEN.NATUREZA_OPERACAO NO\n"
            " WHERE NO.CODIGO_NATUREZA_OPERACAO (+) = X.CODIGO_NATUREZA_OPERACAO\n"
            " ORDER BY 1"));
    q.bind(QStringLiteral("SEQ"), db::Value::fromDouble(sequencial.asFloat())).open();
    for (; !q->eof(); q->next()) {
        r.codigos << codigoTexto(q->fieldByName(QStringLiteral("CODIGO")).asFloat());
        r.descricoes << q->fieldByName(QStringLiteral("DESCRICAO")).asString();
    }
    return r;
}

// Joins the codes with slashes, for instance "5102/5405,5". An invoice without codes gives an
// empty join.
db::Value codigoNatureza(db::Session& session, const std::vector<db::Value>& args) {
    requireArguments("CODIGO_NATUREZA", args, 1);
    return db::Value::text(naturezas(session, args[0]).codigos.join(u'/'));
}

// Uses the same query and order as codigoNatureza, so the descriptions line up with the codes that
// function returns.
db::Value descricaoNatureza(db::Session& session, const std::vector<db::Value>& args) {
    requireArguments("DESCRICAO_NATUREZA", args, 1);
    return db::Value::text(naturezas(session, args[0]).descricoes.join(u'/'));
}

// The due dates of the order's instalments, counted from the latest invoice
// of the order (the order date while it has none), as "dd/mm/yyyy" joined by
// blanks.
db::Value datasVencimento(db::Session& session, const std::vector<db::Value>& args) {
    requireArguments("F_DATAS_VENCIMENTO_NOTA_SAIDA", args, 1);
    if (args[0].isNull()) return {};
    // MAX over the outer-joined invoices is null when the order has none, and NVL then falls back
    // to the order date. Because of the GROUP BY, an unknown order returns no row at all, where a
    // bare aggregate would return one row of nulls.
    SessionQuery q(
        session,
        QStringLiteral("SELECT NVL(MAX(N.DATA_EMISSAO), P.DATA_PEDIDO) DATA_BASE, C.PARCELAS, "
                       "C.DIAS_PRIMEIRA, C.INTERVALO\n"
                       "  FROM ZANTO_VEN.PEDIDO P, ZANTO_VEN.CONDICAO_PAGAMENTO C, ZANTO_MAT.NOTA_SAIDA N\n"
                       " WHERE P.SEQUENCIAL_PEDIDO = :PEDIDO\n"
                       "   AND C.CODIGO_CONDICAO_PAGAMENTO = P.CODIGO_CONDICAO_PAGAMENTO\n"
                       "   AND N.SEQUENCIAL_PEDIDO (+) = P.SEQUENCIAL_PEDIDO\n"
                       " GROUP BY P.DATA_PEDIDO, C.PARCELAS, C.DIAS_PRIMEIRA, C.INTERVALO"));
    q.bind(QStringLiteral("PEDIDO"), db::Value::fromDouble(args[0].asFloat())).open();
    // Also reached when the order has no matching payment condition, since that join is not an
    // outer one.
    if (q->eof()) return {};
    // Drops the time of day, so that the instalments are counted in whole days.
    const double base = std::floor(q->fieldByName(QStringLiteral("DATA_BASE")).asDateTime());
    const int parcelas = int(q->fieldByName(QStringLiteral("PARCELAS")).asInteger());
    const int primeira = int(q->fieldByName(QStringLiteral("DIAS_PRIMEIRA")).asInteger());
    const int intervalo = int(q->fieldByName(QStringLiteral("INTERVALO")).asInteger());
    QStringList datas;
    // With 3 instalments, 30 days to the first and an interval of 30, the dates fall 30, 60 and 90
    // days after the base. A count of zero or less adds no date.
    for (int i = 0; i < parcelas; ++i)
        datas << brazilianDate(base + primeira + double(i) * intervalo);
    return db::Value::text(datas.join(u' '));
}

} // namespace

// Registers the functions under their schema-qualified names; the shorter names passed on to
// requireArguments are separate strings and must be kept in step by hand.
void installInvoiceHostObjects(db::Session& session) {
    using db::RoutineKind;
    session.registerRoutine(QStringLiteral("ZANTO_VEN.F_DATAS_VENCIMENTO_NOTA_SAIDA"), RoutineKind::Function,
                            datasVencimento);
    session.registerRoutine(QStringLiteral("ZANTO_VEN.CODIGO_NATUREZA"), RoutineKind::Function,
                            codigoNatureza);
    session.registerRoutine(QStringLiteral("ZANTO_VEN.DESCRICAO_NATUREZA"), RoutineKind::Function,
                            descricaoNatureza);
    // The five tax functions differ only in the field they select. Each call runs icmsNota again,
    // so a statement asking for all five reads the invoice five times.
    session.registerRoutine(QStringLiteral("ZANTO_FIS.BASE_ICMS"), RoutineKind::Function,
                            icmsFunction("BASE_ICMS", &IcmsNota::base));
    session.registerRoutine(QStringLiteral("ZANTO_FIS.IMPOSTO_ICMS"), RoutineKind::Function,
                            icmsFunction("IMPOSTO_ICMS", &IcmsNota::imposto));
    session.registerRoutine(QStringLiteral("ZANTO_FIS.VALOR_TOTAL_IPI"), RoutineKind::Function,
                            icmsFunction("VALOR_TOTAL_IPI", &IcmsNota::ipi));
    session.registerRoutine(QStringLiteral("ZANTO_FIS.BASE_ICMS_SUBSTITUICAO"), RoutineKind::Function,
                            icmsFunction("BASE_ICMS_SUBSTITUICAO", &IcmsNota::baseSubstituicao));
    session.registerRoutine(QStringLiteral("ZANTO_FIS.IMPOSTO_ICMS_SUBSTITUICAO"), RoutineKind::Function,
                            icmsFunction("IMPOSTO_ICMS_SUBSTITUICAO", &IcmsNota::impostoSubstituicao));
}

} // namespace hostdb
