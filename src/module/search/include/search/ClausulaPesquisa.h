// The clause markers that delimit the filter and sort sections of a
// statement, and the rewrites the search dialogs make between them. Column
// names come from the result itself and are always written in double quotes;
// typed values only ever travel as the bound parameter VALOR_PESQUISA.
#pragma once

#include "db/Query.h"

#include <QString>

inline const QString kClausulaWhere = QStringLiteral("/* Clausula WHERE */");
inline const QString kClausulaOrderBy = QStringLiteral("/* Clausula ORDER BY */");
inline const QString kParametroPesquisa = QStringLiteral("VALOR_PESQUISA");

// The last line that contains the marker (case-sensitive); 0 when none does.
int LinhaDoMarcador(const db::SqlLines& linhas, const QString& marcador);

// A column name as SQL text: in double quotes, a double quote inside doubled.
QString NomeEntreAspas(const QString& nome);

// How letter case is matched: "&Maiúsculas", "Mi&núsculas", "&Idêntico".
enum class ModoLetras { Maiusculas, Minusculas, Identico };

struct PredicadoPesquisa {
    QString texto; // the comparison, naming the parameter
    QString valor; // what the parameter gets
};

// The comparison of the column expression with the typed value: LIKE with
// percent signs for "Contendo", "Iniciado" and "Finalizado", the operator
// itself otherwise. The value is trimmed of blanks and control characters.
PredicadoPesquisa MontaPredicado(const QString& operador, const QString& valor);

// Replaces the filter section with exactly one line, WHERE <column
// expression> <predicate>, and binds the value; the sort section stays.
void ReescreveFiltro(db::Query& query, const QString& coluna, ModoLetras modo, const QString& operador,
                     const QString& valor);

// The title-click sort of the marker statements: everything from the ORDER BY
// marker on is replaced by the marker and an ascending sort on the column.
void OrdenaPelaColuna(db::SqlLines& linhas, const QString& coluna);

// The title-click sort of the first generation, which works on the statement
// text: toggles between ascending and descending on the column and keeps the
// filter. Returns the new statement as one line.
QString OrdenacaoPorTexto(const QString& texto, const QString& coluna);
