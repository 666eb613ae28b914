// Turns Oracle error texts into user messages. The patterns follow the
// texts Oracle (and our database layer, which speaks the same way) gives.
#include "hostdb/ErrorMessages.h"

#include <QRegularExpression>
#include <QStringList>

namespace hostdb {

namespace {

// One error of the stack; the code is kept as a number, so ORA-00001 becomes 1.
struct OracleError {
    int code = 0;
    QString text; // what follows "ORA-nnnnn: " up to the next error
};

std::vector<OracleError> oracleErrors(const QString& message) {
    static const QRegularExpression marker(QStringLiteral("ORA-(\\d{5}):?\\s?"));
    std::vector<OracleError> errors;
    QRegularExpressionMatchIterator it = marker.globalMatch(message);
    std::vector<QRegularExpressionMatch> matches;
    while (it.hasNext())
        matches.push_back(it.next());
    for (std::size_t i = 0; i < matches.size(); ++i) {
        const qsizetype start = matches[i].capturedEnd();
        // The last error has no marker after it, so its text runs to the end of the message.
        const qsizetype end = i + 1 < matches.size() ? matches[i + 1].capturedStart() : message.size();
        errors.push_back({matches[i].captured(1).toInt(), message.mid(start, end - start).trimmed()});
    }
    return errors;
}

// The first text in parentheses, e.g. the constraint of ORA-00001.
QString inParentheses(const QString& text) {
    const qsizetype open = text.indexOf(QLatin1Char('('));
    const qsizetype close = text.indexOf(QLatin1Char(')'), open + 1);
    // Without a complete pair the result is empty, which the callers turn into a sentence that
    // names no constraint or column.
    if (open < 0 || close < 0) return {};
    return text.mid(open + 1, close - open - 1).trimmed();
}

// "SCHEMA"."TABLE"."COLUMN" (or SCHEMA.TABLE.COLUMN) cut into its names.
QStringList dottedNames(const QString& path) {
    QString plain = path;
    plain.remove(QLatin1Char('"'));
    // Skipping empty parts makes an empty path an empty list, the case columnPhrase tests for.
    return plain.split(QLatin1Char('.'), Qt::SkipEmptyParts);
}

// Puts the column first and its owner in parentheses: "A"."B"."C" becomes "o campo C (A.B)". The
// result is a fragment that has to fit inside the caller's sentence, so even an empty path yields
// a usable phrase.
QString columnPhrase(const QString& path) {
    const QStringList names = dottedNames(path);
    if (names.isEmpty()) return QStringLiteral("um campo obrigatório");
    if (names.size() == 1) return QStringLiteral("o campo %1").arg(names.last());
    return QStringLiteral("o campo %1 (%2)")
        .arg(names.last(), names.mid(0, names.size() - 1).join(QLatin1Char('.')));
}

QString firstQuoted(const QString& text) {
    static const QRegularExpression quoted(QStringLiteral("\"([^\"]+)\""));
    const QRegularExpressionMatch m = quoted.match(text);
    return m.hasMatch() ? m.captured(1) : QString();
}

// The constraint's own text, then the generic sentence with the name.
QString constraintMessage(const QString& generic, const QString& constraint, const ConstraintText& lookup) {
    // The lookup may be unset, and calling it is pointless without a name. A text it finds
    // replaces the generic sentence entirely; an empty answer falls through to it.
    if (!constraint.isEmpty() && lookup) {
        const QString own = lookup(constraint);
        if (!own.isEmpty()) return own;
    }
    // Parentheses holding a space are taken as prose rather than a constraint name, so they are
    // not shown.
    if (constraint.isEmpty() || constraint.contains(QLatin1Char(' '))) return generic;
    return generic + QStringLiteral("\nRestrição: ") + constraint;
}

// Maps one error to one sentence, with no knowledge of the others in the stack. Names and sizes
// are read out of the error text, and each such case still gives a full sentence when that reading
// fails. An empty result can only come from an error whose own text or looked-up text is empty,
// and mensagemErro leaves it out.
QString translate(const OracleError& e, const ConstraintText& lookup) {
    const int c = e.code;
    if (c >= 20000 && c <= 20999) return e.text; // raised by the application with its own text
    switch (c) {
    case 1:
        return constraintMessage(QStringLiteral("Registro duplicado: já existe um cadastro com estes dados."),
                                 inParentheses(e.text), lookup);
    case 1400:
        return QStringLiteral("Preenchimento obrigatório: informe %1.")
            .arg(columnPhrase(inParentheses(e.text)));
    case 1407:
        return QStringLiteral("Preenchimento obrigatório: %1 não pode ficar vazio.")
            .arg(columnPhrase(inParentheses(e.text)));
    case 2291:
        return constraintMessage(
            QStringLiteral(
                "O registro informado não existe no cadastro de referência. Verifique os códigos digitados."),
            inParentheses(e.text), lookup);
    case 2292:
        return constraintMessage(QStringLiteral("Este registro não pode ser excluído ou alterado porque está "
                                                "sendo utilizado em outros cadastros."),
                                 inParentheses(e.text), lookup);
    case 2290:
        return constraintMessage(QStringLiteral("Valor não permitido para este campo."),
                                 inParentheses(e.text), lookup);
    case 1722:
        return QStringLiteral("Número inválido: um valor informado não é um número.");
    case 1476:
        return QStringLiteral("Divisão por zero.");
    case 942:
        return QStringLiteral("Tabela ou visão inexistente, ou o usuário não tem permissão de acesso a ela.");
    case 904: {
        // For "T"."C": invalid identifier, the part before the suffix keeps the whole path and
        // gives T.C. If the suffix is absent, the first quoted name has to do.
        const qsizetype end = e.text.indexOf(QLatin1String(": invalid identifier"));
        const QString name =
            dottedNames(end >= 0 ? e.text.left(end) : firstQuoted(e.text)).join(QLatin1Char('.'));
        return name.isEmpty() ? QStringLiteral("Campo inexistente.")
                              : QStringLiteral("Campo inexistente: %1.").arg(name);
    }
    case 1403:
        return QStringLiteral("Nenhum registro encontrado.");
    case 1422:
        return QStringLiteral("A consulta retornou mais de um registro onde apenas um era esperado.");
    case 1031:
        return QStringLiteral("O usuário não tem privilégios suficientes para esta operação.");
    case 54:
        return QStringLiteral("O registro está bloqueado por outro usuário. Tente novamente em instantes.");
    case 60:
        return QStringLiteral("Conflito de bloqueio entre sessões. Repita a operação.");
    case 12899: {
        // Here the parentheses hold the sizes, not a name, so the column is read separately by its
        // own pattern. The text: value too large for column "S"."T"."C" (actual: 12, maximum: 10)
        // ends as "Valor muito longo para o campo C (S.T): informados 12 caracteres, máximo 10."
        // Either part is left out if its pattern does not match.
        static const QRegularExpression sizes(QStringLiteral("actual:\\s*(\\d+),\\s*maximum:\\s*(\\d+)"));
        const QRegularExpressionMatch m = sizes.match(e.text);
        static const QRegularExpression path(QStringLiteral("column\\s+(\\S+)"));
        const QRegularExpressionMatch p = path.match(e.text);
        const QString column = p.hasMatch() ? columnPhrase(p.captured(1)) : QString();
        QString line = QStringLiteral("Valor muito longo");
        if (!column.isEmpty()) line += QStringLiteral(" para ") + column;
        if (m.hasMatch())
            line += QStringLiteral(": informados %1 caracteres, máximo %2").arg(m.captured(1), m.captured(2));
        return line + QLatin1Char('.');
    }
    case 1438:
        return QStringLiteral("Valor maior que o permitido para este campo.");
    case 1830:
    case 1840:
    case 1841:
    case 1843:
    case 1847:
    case 1858:
    case 1861:
        return QStringLiteral("Data inválida: verifique o dia, o mês e o ano informados.");
    case 1008:
    case 1006:
        return QStringLiteral("Parâmetro da consulta não informado.");
    case 900:
    case 905:
    case 906:
    case 907:
    case 917:
    case 933:
    case 936:
        return QStringLiteral("Erro de sintaxe no comando enviado ao banco de dados.");
    case 1017:
        return QStringLiteral("Usuário ou senha inválidos.");
    case 1979:
        return QStringLiteral("Senha inválida para a função (role) do usuário.");
    case 28000:
        return QStringLiteral("A conta do usuário está bloqueada.");
    case 1013:
        return QStringLiteral("Operação cancelada pelo usuário.");
    case 3113:
    case 3114:
    case 12154:
        return QStringLiteral("Sem conexão com o banco de dados.");
    default:
        // Pads the code back to five digits, so 600 shows as ORA-00600. The error text is inserted
        // last, so a percent sign followed by a digit inside it is not taken for a placeholder.
        return QStringLiteral("Erro no banco de dados: ORA-%1: %2")
            .arg(c, 5, 10, QLatin1Char('0'))
            .arg(e.text);
    }
}

} // namespace

// Translates every error of the stack and joins the sentences with line breaks, in the order they
// were raised in the message.
QString mensagemErro(const QString& message, const ConstraintText& constraintText) {
    const std::vector<OracleError> errors = oracleErrors(message);
    // Text without an Oracle code is assumed to be readable already and is only trimmed.
    if (errors.empty()) return message.trimmed();
    QStringList lines;
    for (const OracleError& e : errors) {
        // These must be skipped before translate, whose default case would show them to the user
        // as database errors.
        if (e.code == 6512 || e.code == 6510) // call stack of the PL/SQL that raised
            continue;
        const QString line = translate(e, constraintText);
        // Different codes can share a sentence: 1843 and 1861 together give the invalid date line
        // once.
        if (!line.isEmpty() && !lines.contains(line)) lines << line;
    }
    // If nothing was left to show, for example when the message held only 6512 entries, the raw
    // message is returned, so the user does not get an empty text.
    if (lines.isEmpty()) return message.trimmed();
    return lines.join(QLatin1Char('\n'));
}

} // namespace hostdb
