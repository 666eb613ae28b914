// Database1 when nobody bound it: it opens a connection of its own from its
// parameters and prepares it (role, national settings, company).
#include "datamodule/SharedLookups.h"
#include "datamodule/U_Datamodule_Library.h"

#include "db/DatabaseError.h"
#include "db/Session.h"
#include "hostdb/HostSchema.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class OwnConnection : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The module opens its connection itself; on the embedded engine the
        // host's routines come from the program, which installs them in every
        // session it opens from here on.
        db::Session::addOpenHook(hostdb::installHostObjects);
    }

    void SetUp() override {
        qputenv("ZANTO_ROLE_PASSWORD", "senha-de-teste");
        ASSERT_TRUE(folder.isValid());
        auto session = db::Session::openFolder(folder.path(), true);
        hostdb::createHostSchema(*session);
        hostdb::installHostObjects(*session);
        session->execute(
            QStringLiteral("insert into ZANTO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) values (1, 'Um')"));
        session->execute(QStringLiteral(
            "insert into ZANTO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) values (7, 'Sete')"));
        session->commit();
    }
    void TearDown() override { qunsetenv("ZANTO_ROLE_PASSWORD"); }

    QTemporaryDir folder;
};

TEST_F(OwnConnection, DefaultCompanyMissingSetsCompanyOne) {
    TDataModule_Library dm(nullptr);
    dm.Database1.setParams(
        {QStringLiteral("DATABASE PATH=") + folder.path(), QStringLiteral("USER NAME=ana")});
    EXPECT_EQ(EmpresaAtual().asInteger(), 1);
    EXPECT_FALSE(dm.Database1.adopted());
    EXPECT_TRUE(dm.Database1.session().roleEnabled(QStringLiteral("ZANTO_USER")));
}

TEST_F(OwnConnection, DefaultCompanyIsTakenFromTheParameters) {
    TDataModule_Library dm(nullptr);
    dm.Database1.setParams(
        {QStringLiteral("DATABASE PATH=") + folder.path(), QStringLiteral("DEFAULT COMPANY=7")});
    EXPECT_EQ(EmpresaAtual().asInteger(), 7);
    dm.SetEmpresa(1);
    EXPECT_EQ(EmpresaAtual().asInteger(), 1);
}

TEST_F(OwnConnection, AWrongRolePasswordIsRefused) {
    qputenv("ZANTO_ROLE_PASSWORD", "outra");
    TDataModule_Library dm(nullptr);
    dm.Database1.setParams({QStringLiteral("DATABASE PATH=") + folder.path()});
    try {
        EmpresaAtual();
        FAIL() << "the role was enabled with a wrong password";
    } catch (const db::DatabaseError& e) {
        EXPECT_EQ(e.code(), 1979);
        EXPECT_FALSE(e.message().contains(QStringLiteral("outra")));
    }
}

} // namespace
