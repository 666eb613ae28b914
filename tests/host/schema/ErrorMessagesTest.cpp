/*
 * Checks how mensagemErro turns Oracle error text into Portuguese sentences for the user. The
 * first test goes through the error families one by one, the second gives it a message with
 * several errors, and the third passes a lookup that can supply an installation's own text for a
 * constraint.
 */
#include "hostdb/ErrorMessages.h"

#include <QStringList>
#include <gtest/gtest.h>

using hostdb::mensagemErro;

TEST(MensagemErro, EachErrorFamilyBecomesAPortugueseSentence) {
    // The detail in a message is carried over when present: without a constraint name the
    // Restrição line is left out, and quoted names are split so that the column comes first and
    // its table follows in brackets. For ORA-20015 only the raised text remains, without its code
    // or the ORA-06512 call stack. An unknown code keeps its full text behind a general prefix,
    // and text with no ORA code is only trimmed.
    struct Case {
        const char* message;
        const char* expected;
    } cases[] = {
        {"ORA-00001: unique constraint (ZANTO_FIN.UK_X) violated",
         "Registro duplicado: já existe um cadastro com estes dados.\nRestrição: ZANTO_FIN.UK_X"},
        {"ORA-00001: unique constraint violated",
         "Registro duplicado: já existe um cadastro com estes dados."},
        {"ORA-01400: cannot insert NULL into (\"ZANTO_FIN\".\"CLIENTE\".\"RAZAO_SOCIAL\")",
         "Preenchimento obrigatório: informe o campo RAZAO_SOCIAL (ZANTO_FIN.CLIENTE)."},
        {"ORA-02291: integrity constraint (ZANTO_FIN.FK_Y) violated - parent key not found",
         "O registro informado não existe no cadastro de referência. Verifique os códigos "
         "digitados.\nRestrição: ZANTO_FIN.FK_Y"},
        {"ORA-02292: integrity constraint (ZANTO_FIN.FK_Z) violated - child record found",
         "Este registro não pode ser excluído ou alterado porque está sendo utilizado em outros "
         "cadastros.\nRestrição: ZANTO_FIN.FK_Z"},
        {"ORA-01722: invalid number", "Número inválido: um valor informado não é um número."},
        {"ORA-00942: table or view does not exist",
         "Tabela ou visão inexistente, ou o usuário não tem permissão de acesso a ela."},
        {"ORA-00904: \"C\".\"NOME_ERRADO\": invalid identifier", "Campo inexistente: C.NOME_ERRADO."},
        {"ORA-01403: no data found", "Nenhum registro encontrado."},
        {"ORA-12899: value too large for column \"ZANTO_FIN\".\"CLIENTE\".\"UF\" (actual: 3, maximum: 2)",
         "Valor muito longo para o campo UF (ZANTO_FIN.CLIENTE): informados 3 caracteres, máximo 2."},
        {"ORA-01843: not a valid month", "Data inválida: verifique o dia, o mês e o ano informados."},
        {"ORA-00054: resource busy and acquire with NOWAIT specified",
         "O registro está bloqueado por outro usuário. Tente novamente em instantes."},
        {"ORA-20015: Cliente bloqueado para vendas.\nORA-06512: at \"ZANTO_VEN.PKG_PEDIDO\", line "
         "120\nORA-06512: at line 1",
         "Cliente bloqueado para vendas."},
        {"ORA-01234: something unusual", "Erro no banco de dados: ORA-01234: something unusual"},
        {"  Access violation at address 0040  ", "Access violation at address 0040"},
    };
    // Both strings hold UTF-8, and reading them as Latin-1 would garble the accents and fail the
    // comparison.
    for (const Case& c : cases)
        EXPECT_EQ(mensagemErro(QString::fromUtf8(c.message)), QString::fromUtf8(c.expected)) << c.message;
}

TEST(MensagemErro, SeveralErrorsGiveSeveralLinesWithoutRepeats) {
    // Four kinds of line meet here: a general heading and a stack line, which are dropped, a
    // raised text, which is kept without its code, and a repeated ORA-01403, which is reported
    // once. The sentences keep the order of the message.
    const QString message = QStringLiteral("General SQL error.\nORA-20001: Pedido 12 sem itens.\n"
                                           "ORA-06512: at \"ZANTO_VEN.PKG_PEDIDO\", line 9\n"
                                           "ORA-01403: no data found\nORA-01403: no data found");
    EXPECT_EQ(mensagemErro(message), QStringLiteral("Pedido 12 sem itens.\nNenhum registro encontrado."));
}

TEST(MensagemErro, InstallationTextForANamedConstraintWins) {
    QStringList asked;
    // Stands in for the installation's texts and records the names it is asked for. An empty
    // string means that there is no text for that constraint, and the standard sentence is used.
    const auto lookup = [&asked](const QString& name) {
        asked << name;
        return name == QLatin1String("ZANTO_FIN.PK_CLIENTE")
                   ? QStringLiteral("Já existe um cliente com este código.")
                   : QString();
    };
    // The text found replaces the whole result, including the Restrição line.
    EXPECT_EQ(
        mensagemErro(QStringLiteral("ORA-00001: unique constraint (ZANTO_FIN.PK_CLIENTE) violated"), lookup),
        QStringLiteral("Já existe um cliente com este código."));
    // section from index 1 keeps what follows the first line break, so only the constraint line is
    // compared here.
    EXPECT_EQ(mensagemErro(
                  QStringLiteral(
                      "ORA-02292: integrity constraint (ZANTO_FIN.FK_OUTRA) violated - child record found"),
                  lookup)
                  .section(QLatin1Char('\n'), 1),
              QStringLiteral("Restrição: ZANTO_FIN.FK_OUTRA"));
    // The lookup gets the name with its schema, once for each message and in the order of the
    // calls.
    EXPECT_EQ(asked,
              (QStringList{QStringLiteral("ZANTO_FIN.PK_CLIENTE"), QStringLiteral("ZANTO_FIN.FK_OUTRA")}));
}
