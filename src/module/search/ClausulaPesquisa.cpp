/*
 * Edits search statements as text, in two ways. For statements held as lines, marker lines show
 * where the filter and the sort belong, so either can be replaced without parsing the SQL;
 * OrdenacaoPorTexto instead looks for the clauses inside one string. The typed value is bound as a
 * parameter, while column names are quoted and comparison operators are written into the text as
 * they stand.
 */
#include "search/ClausulaPesquisa.h"

#include "text/Trim.h"

#include <algorithm>

// Searching from the end lets the marker added last win over the same text inside the caller's
// statement. A missing marker gives 0, which looks the same as a hit on the first line, so callers
// must make sure that the marker is there.
int LinhaDoMarcador(const db::SqlLines& linhas, const QString& marcador) {
    for (int i = linhas.size() - 1; i >= 0; --i)
        if (linhas[i].contains(marcador, Qt::CaseSensitive)) return i;
    return 0;
}

QString NomeEntreAspas(const QString& nome) {
    QString dobrado = nome;
    dobrado.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + dobrado + QLatin1Char('"');
}

// The wildcards are joined on in the SQL, so the bound value is just the trimmed text. Operators
// other than the three words are copied unchanged: ">=" gives ">= " followed by the parameter.
PredicadoPesquisa MontaPredicado(const QString& operador, const QString& valor) {
    const QString parametro = QLatin1Char(':') + kParametroPesquisa;
    PredicadoPesquisa p;
    p.valor = text::trim(valor);
    if (operador == QLatin1String("Contendo"))
        p.texto = QStringLiteral("LIKE '%' || ") + parametro + QStringLiteral(" || '%'");
    else if (operador == QLatin1String("Iniciado"))
        p.texto = QStringLiteral("LIKE ") + parametro + QStringLiteral(" || '%'");
    else if (operador == QLatin1String("Finalizado"))
        p.texto = QStringLiteral("LIKE '%' || ") + parametro;
    else
        p.texto = operador + QLatin1Char(' ') + parametro;
    return p;
}

// With a one-line statement from abre the markers stand at 3 and 4 on the first search, so only
// the WHERE marker is removed; later the second stands at 5 and the old filter goes too. Lines
// from the ORDER BY marker on survive, so the sort is kept.
void ReescreveFiltro(db::Query& query, const QString& coluna, ModoLetras modo, const QString& operador,
                     const QString& valor) {
    db::SqlLines& linhas = query.sql();
    const int w = LinhaDoMarcador(linhas, kClausulaWhere);
    const int o = LinhaDoMarcador(linhas, kClausulaOrderBy);
    // The old marker and the old filter go; the ORDER BY marker then stands at w.
    for (int i = 0; i < o - w; ++i)
        linhas.removeAt(w);

    QString expressao = NomeEntreAspas(coluna);
    QString procurado = valor;
    // Column and value must be folded the same way, or rows that differ only in case would not
    // match.
    switch (modo) {
    case ModoLetras::Maiusculas:
        expressao = QStringLiteral("Upper(") + expressao + QLatin1Char(')');
        procurado = text::ansiUpperCase(valor);
        break;
    case ModoLetras::Minusculas:
        expressao = QStringLiteral("Lower(") + expressao + QLatin1Char(')');
        procurado = text::ansiLowerCase(valor);
        break;
    case ModoLetras::Identico:
        break;
    }
    const PredicadoPesquisa predicado = MontaPredicado(operador, procurado);
    linhas.insert(w, kClausulaWhere);
    linhas.insert(w + 1, QStringLiteral("WHERE ") + expressao + QLatin1Char(' ') + predicado.texto);
    query.paramByName(kParametroPesquisa).setAsString(predicado.valor);
}

// Drops everything from the ORDER BY marker to the end, so a new sort replaces the old one while
// the filter above it stays.
void OrdenaPelaColuna(db::SqlLines& linhas, const QString& coluna) {
    const int o = LinhaDoMarcador(linhas, kClausulaOrderBy);
    while (linhas.size() > o)
        linhas.removeAt(o);
    linhas.add(kClausulaOrderBy);
    linhas.add(QStringLiteral("ORDER BY ") + NomeEntreAspas(coluna));
}

namespace {

QString semQuebraFinal(const QString& texto) {
    if (texto.endsWith(QLatin1String("\r\n"))) return texto.chopped(2);
    if (texto.endsWith(QLatin1Char('\n')) || texto.endsWith(QLatin1Char('\r'))) return texto.chopped(1);
    return texto;
}

} // namespace

// Works from the first "where" and the first "order by" in the text, so these should belong to the
// outer statement. Sorting again by the same column flips the direction: a text with the ASC
// comment after the quoted name gets DESC, and the next call gives ASC again. If the old sort is
// just the quoted name, the clause is left out.
QString OrdenacaoPorTexto(const QString& texto, const QString& coluna) {
    const QString minusculo = texto.toLower();
    const QString ate = semQuebraFinal(texto);
    const qsizetype w = minusculo.indexOf(QLatin1String("where"));
    const qsizetype o = minusculo.indexOf(QLatin1String("order by"));

    QString base = texto;
    if (w >= 0)
        base = texto.left(w);
    else if (o >= 0)
        base = texto.left(o);

    bool temFiltro = false;
    QString filtro;
    if (w >= 0) {
        temFiltro = true;
        const qsizetype inicio = w + 6; // "where" and the character after it
        const qsizetype fim = o > w ? o : ate.size();
        filtro = texto.mid(inicio, std::max<qsizetype>(0, fim - inicio));
    }
    QString ordemAnterior;
    bool temOrdem = false;
    if (o >= 0) {
        temOrdem = true;
        const qsizetype inicio = o + 9; // "order by" and the character after it
        ordemAnterior = ate.mid(inicio);
    }

    const QString nome = NomeEntreAspas(coluna);
    const QString direcao =
        texto.contains(QStringLiteral(" order by ") + nome + QStringLiteral(" ASC /* ORDER ASC */"))
            ? QStringLiteral(" DESC /* ORDER DESC */")
            : QStringLiteral(" ASC /* ORDER ASC */");

    QString novo = base;
    if (temFiltro) novo += QStringLiteral(" where ") + text::trim(filtro);
    if (!(temOrdem && ordemAnterior == nome)) novo += QStringLiteral(" order by ") + nome + direcao;
    return novo;
}
