/*
 * Checks the data module's lookup functions against an in-memory host database. The lookups take
 * no session argument and reach the database through the binding the fixture sets up, while the
 * cases write their rows through run() on the fixture's session. Nothing is committed in between,
 * so the lookups have to see pending changes. Most cases pair a found value with its edge cases: a
 * missing row, a null column or unusable content.
 */
#include "datamodule/SharedLookups.h"

#include "MemoryHostDb.h"
#include "db/DatabaseError.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// An in-memory host database bound to "Data_Base", with two companies and the
// rows the lookups read.
class SharedLookups : public ::testing::Test, public testsupport::MemoryHostDb {
protected:
    SharedLookups()
        : MemoryHostDb(QStringLiteral("vendas01")) {}
    void SetUp() override {
        run("insert into ZANTO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, RAMO_ATIVIDADE) "
            "values (1, 'Indústria São João', 'LATICINIOS')");
        // This company leaves RAMO_ATIVIDADE null, which the RamoAtividadeEmpresa case relies on.
        run("insert into ZANTO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) values (2, 'Comércio Ávila')");
        // EmpresaAtual starts from this company, and LogotipoEmpresa, which takes no code, is
        // tested with a logo stored on it.
        setCompany(1);
    }

    // The statements hold accented literals, so the text is decoded as UTF-8 before it reaches the
    // session.
    void run(const char* sql, const std::map<QString, db::Value>& params = {}) {
        session->execute(QString::fromUtf8(sql), params);
    }
};

TEST_F(SharedLookups, NomeEmpresaCapitalisesOnlyPlainLetters) {
    // Zero and negative codes stand for all companies, while an unknown positive code such as 99
    // gives an empty string.
    EXPECT_EQ(NomeEmpresa(0), QStringLiteral("<Todas>"));
    EXPECT_EQ(NomeEmpresa(-5), QStringLiteral("<Todas>"));
    // Only a to z are raised: "Indústria São João" keeps its ú and ã in lower case.
    EXPECT_EQ(NomeEmpresa(1), QString::fromUtf8("INDúSTRIA SãO JOãO"));
    EXPECT_EQ(NomeEmpresa(99), QString());
}

TEST_F(SharedLookups, SessionValues) {
    EXPECT_EQ(UsuarioBanco(), QStringLiteral("VENDAS01"));
    EXPECT_EQ(EmpresaAtual().asInteger(), 1);
    EXPECT_EQ(EmpresaAtual().type(), db::FieldType::Integer);
    // The company is changed in SQL, past the module, and the next call must already see it, so
    // the lookup cannot keep an earlier answer.
    run("BEGIN ZANTO.PKG_ZANTO.SET_EMPRESA(2); END;");
    EXPECT_EQ(EmpresaAtual().asInteger(), 2);

    session->setClock(45000.5); // 15 March 2023, noon
    EXPECT_DOUBLE_EQ(DataHoraServidor(), 45000.5);
}

TEST_F(SharedLookups, RamoAtividadeEmpresa) {
    EXPECT_EQ(RamoAtividadeEmpresa(1), QStringLiteral("LATICINIOS"));
    // A null column and a missing company look the same to the caller: both give an empty string.
    EXPECT_EQ(RamoAtividadeEmpresa(2), QString());
    EXPECT_EQ(RamoAtividadeEmpresa(3), QString());
}

TEST_F(SharedLookups, BuscaValor) {
    run("insert into ZANTO_FIN.TIPO_CLIENTE (SEQUENCIAL_TIPO_CLIENTE, CODIGO_TIPO_CLIENTE, DESCRICAO) "
        "values (10, 7, 'Varejo')");
    run("insert into ZANTO.MUNICIPIO (CODIGO_MUNICIPIO, NOME, UF) values (3550308, 'São Paulo', 'SP')");
    // Inserted second but with the lower code (3509502 against 3550308), so the two-row lookup
    // below would give Campinas if it went by code.
    run("insert into ZANTO.MUNICIPIO (CODIGO_MUNICIPIO, NOME, UF) values (3509502, 'Campinas', 'SP')");

    // The arguments are the table, the column to return, the key column, an extra condition that
    // may be empty, and the key value.
    EXPECT_EQ(BuscaValor(QStringLiteral("ZANTO_FIN.TIPO_CLIENTE"), QStringLiteral("DESCRICAO"),
                         QStringLiteral("CODIGO_TIPO_CLIENTE"), {}, db::Value::integer(7))
                  .asString(),
              QStringLiteral("Varejo"));
    EXPECT_TRUE(BuscaValor(QStringLiteral("ZANTO_FIN.TIPO_CLIENTE"), QStringLiteral("DESCRICAO"),
                           QStringLiteral("CODIGO_TIPO_CLIENTE"), {}, db::Value::integer(8))
                    .isNull());
    // Two rows match: the first one's value.
    EXPECT_EQ(BuscaValor(QStringLiteral("ZANTO.MUNICIPIO"), QStringLiteral("NOME"), QStringLiteral("UF"), {},
                         db::Value::text(QStringLiteral("SP")))
                  .asString(),
              QString::fromUtf8("São Paulo"));
    // The condition narrows the lookup.
    EXPECT_EQ(BuscaValor(QStringLiteral("ZANTO.MUNICIPIO"), QStringLiteral("NOME"), QStringLiteral("UF"),
                         QStringLiteral("CODIGO_MUNICIPIO <> 3550308"), db::Value::text(QStringLiteral("SP")))
                  .asString(),
              QStringLiteral("Campinas"));
    // The key value is bound, never part of the statement.
    EXPECT_TRUE(BuscaValor(QStringLiteral("ZANTO.MUNICIPIO"), QStringLiteral("NOME"), QStringLiteral("UF"),
                           {}, db::Value::text(QStringLiteral("SP' OR '1'='1")))
                    .isNull());
}

TEST_F(SharedLookups, ValorConfiguracao) {
    // The column name is given in lower case here and still finds CALCULO_FATURAMENTO.
    EXPECT_TRUE(ValorConfiguracao(QStringLiteral("calculo_faturamento")).isNull()); // a null column
    // An update, not an insert: it relies on the fixture's database already holding a row in this
    // table.
    run("update ZANTO.CONFIG_ZANTO set CALCULO_FATURAMENTO = 'METODO_C'");
    EXPECT_EQ(ValorConfiguracao(QStringLiteral("calculo_faturamento")).asString(),
              QStringLiteral("METODO_C"));
    run("delete ZANTO.CONFIG_ZANTO");
    EXPECT_TRUE(ValorConfiguracao(QStringLiteral("calculo_faturamento")).isNull()); // an empty table
    // Null stands for a missing value only. An unknown column is an error, even though the table
    // is empty by now.
    EXPECT_THROW(ValorConfiguracao(QStringLiteral("NAO_EXISTE")), db::DatabaseError);
}

TEST_F(SharedLookups, LogotipoEmpresa) {
    EXPECT_FALSE(LogotipoEmpresa().has_value()); // no logo, no error

    // The sides differ, so swapped width and height would show. BMP is lossless and this format
    // has no alpha, so the pixel can be compared exactly.
    QImage logo(8, 4, QImage::Format_RGB32);
    logo.fill(Qt::red);
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(logo.save(&buffer, "BMP"));
    run("update ZANTO_FIS.EMPRESA set LOGOTIPO = :logo where CODIGO_EMPRESA = 1",
        {{QStringLiteral("logo"), db::Value::blob(bmp)}});
    const std::optional<QImage> read = LogotipoEmpresa();
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->size(), QSize(8, 4));
    EXPECT_EQ(read->pixelColor(3, 2), QColor(Qt::red));

    // Bytes that do not decode as an image count as no logo and raise nothing.
    run("update ZANTO_FIS.EMPRESA set LOGOTIPO = :logo where CODIGO_EMPRESA = 1",
        {{QStringLiteral("logo"), db::Value::blob("not a bitmap")}});
    EXPECT_FALSE(LogotipoEmpresa().has_value());
}

} // namespace
