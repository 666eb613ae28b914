/*
 * Answers lookups on the company, the session and the configuration, and holds two routines that
 * rewrite text. A lookup builds a query on the stack, binds the values it was given, opens it and
 * reads a column, so it needs the connection that DBSync binds. The current company is not kept
 * here: it lives in ZANTO.PKG_ZANTO, where Database1AfterConnect and SetEmpresa put it and
 * EmpresaAtual and LogotipoEmpresa read it back.
 */
#include "datamodule/SharedLookups.h"

#include "db/Query.h"

#include <QStringList>

namespace {
// Adds the lines in list order to the caller's own query; the returned reference is that same
// object.
db::Query& prepared(db::Query& query, const QStringList& lines) {
    for (const QString& line : lines)
        query.sql().add(line);
    return query;
}
} // namespace

QString NomeEmpresa(double codigo_empresa) {
    // Written as a negated test so that NaN, like zero and negative codes, gives "<Todas>" without
    // a query.
    if (!(codigo_empresa > 0)) return QStringLiteral("<Todas>");
    db::Query query;
    prepared(query, {QStringLiteral(
                        "select RAZAO_SOCIAL NOME from ZANTO_FIS.EMPRESA WHERE Codigo_Empresa=:empresa")});
    query.paramByName(QStringLiteral("empresa")).setAsFloat(codigo_empresa);
    query.open();
    // Subtracting 32 turns 'a' (97) into 'A' (65), so "São Lucas" becomes "SãO LUCAS".
    QString name = query.fieldByName(QStringLiteral("NOME")).asString();
    // Only a to z: accented letters stay as they are.
    for (QChar& c : name)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - ('a' - 'A'));
    return name;
}

std::optional<QImage> LogotipoEmpresa() {
    try {
        db::Query query;
        prepared(query, {QStringLiteral("SELECT LOGOTIPO FROM ZANTO_FIS.EMPRESA"),
                         QStringLiteral(" WHERE CODIGO_EMPRESA = ZANTO.PKG_ZANTO.GET_EMPRESA")});
        query.open();
        // The row test comes first, so the field is read only when there is a row.
        if (query.isEmpty() || query.fieldByName(QStringLiteral("LOGOTIPO")).isNull()) return std::nullopt;
        QImage image;
        if (!image.loadFromData(query.fieldByName(QStringLiteral("LOGOTIPO")).value().asBlob(), "BMP"))
            return std::nullopt;
        return image;
    } catch (const std::exception&) {
        // A missing or unreadable logo leaves the report without one.
        return std::nullopt;
    }
}

QString UsuarioBanco() {
    db::Query query;
    // USER is a reserved word in Oracle, so it can be a column alias only in quotes.
    prepared(query, {QStringLiteral("select user \"USER\" from dual")});
    query.open();
    return query.fieldByName(QStringLiteral("USER")).asString();
}

db::Value BuscaValor(const QString& tabela, const QString& campo, const QString& campo_chave,
                     const QString& condicao, const db::Value& valor_chave) {
    // Table, column and key names come from the calling code as constants;
    // only the key value is the user's, and it travels bound.
    db::Query query;
    query.sql().add(QStringLiteral("SELECT ") + campo + QStringLiteral(" FROM ") + tabela +
                    QStringLiteral(" WHERE ") + campo_chave + QStringLiteral(" = :1"));
    // The parentheses keep an OR inside the condition from escaping the key test: "A = 1 or B = 2"
    // must not let rows with another key through.
    if (!condicao.isEmpty()) query.sql().add(QStringLiteral("AND (") + condicao + QStringLiteral(")"));
    // The key is sent as text whatever its type; against a numeric column Oracle converts it to a
    // number.
    query.paramByName(QStringLiteral("1")).setAsString(valor_chave.asString());
    query.open();
    // No match gives a default Value; with several matches the first row fetched counts, as the
    // statement sets no order.
    if (query.isEmpty()) return {};
    return query.field(0).value();
}

// The name serves both as statement text and as the result column looked up afterwards, so it must
// be a plain column name, not an expression.
db::Value ValorConfiguracao(const QString& campo) {
    db::Query query;
    query.sql().add(QStringLiteral("SELECT ") + campo + QStringLiteral(" FROM ZANTO.CONFIG_ZANTO"));
    query.open();
    if (query.isEmpty()) return {};
    return query.fieldByName(campo).value();
}

db::Value EmpresaAtual() {
    db::Query query;
    prepared(query, {QStringLiteral("select ZANTO.PKG_ZANTO.Get_Empresa EMPRESA from dual")});
    query.open();
    return db::Value::integer(query.fieldByName(QStringLiteral("EMPRESA")).asInteger());
}

double DataHoraServidor() {
    db::Query query;
    prepared(query, {QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL")});
    query.open();
    return query.fieldByName(QStringLiteral("Data")).asDateTime();
}

// Unlike NomeEmpresa, gives no special meaning to zero: a code without a row simply returns an
// empty text.
QString RamoAtividadeEmpresa(double codigo_empresa) {
    db::Query query;
    prepared(query, {QStringLiteral("SELECT RAMO_ATIVIDADE FROM ZANTO_FIS.EMPRESA "),
                     QStringLiteral(" WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA ")});
    query.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(codigo_empresa);
    query.open();
    if (query.isEmpty()) return {};
    return query.fieldByName(QStringLiteral("RAMO_ATIVIDADE")).asString();
}

QString SubstituiTexto(const QString& texto, const QString& procura, const QString& troca) {
    // An empty search text would be found at every position without moving forward, and the loop
    // would never end.
    if (procura.isEmpty()) return texto;
    QString result;
    qsizetype from = 0;
    for (qsizetype at = texto.indexOf(procura, from, Qt::CaseSensitive); at >= 0;
         at = texto.indexOf(procura, from, Qt::CaseSensitive)) {
        result += QStringView(texto).mid(from, at - from);
        result += troca;
        // The search goes on behind the match in the original text, so inserted text is not
        // searched again: "aaa" with "aa" replaced by "a" gives "aa".
        from = at + procura.size();
    }
    result += QStringView(texto).mid(from);
    return result;
}

// Cuts characters up to code 32 (space, tab, line breaks) from both ends; a no-break space (160)
// stays. The result is a view into the caller's characters and must not outlive them.
static QStringView trimControl(QStringView s) {
    qsizetype begin = 0, end = s.size();
    while (begin < end && s[begin].unicode() <= 32)
        ++begin;
    while (end > begin && s[end - 1].unicode() <= 32)
        --end;
    return s.mid(begin, end - begin);
}

QString UneLinhas(const QString& texto) {
    QString result;
    const QStringView all(texto);
    qsizetype start = 0;
    while (start < all.size()) {
        qsizetype end = start;
        while (end < all.size() && all[end] != QLatin1Char('\r') && all[end] != QLatin1Char('\n'))
            ++end;
        result += trimControl(all.mid(start, end - start));
        result += QLatin1Char(' ');
        // CR followed by LF counts as one break; otherwise the LF would add an empty line and a
        // second space.
        if (end < all.size() && all[end] == QLatin1Char('\r') && end + 1 < all.size() &&
            all[end + 1] == QLatin1Char('\n'))
            ++end;
        start = end + 1;
    }
    // Removes the space added after the last line. A blank line in the middle still leaves its
    // own: "A", blank, "B" gives two spaces between A and B. toString copies the text before the
    // local result goes.
    return trimControl(result).toString();
}
