/*
 * Checks where the role password setting comes from and that a schema created under that setting
 * enables the role for that password alone. Each case puts the setting in place first, through a
 * configuration file or an environment variable, then creates the host schema in an in-memory
 * session and tries SET ROLE. The setting stays unchanged from schema creation to the last
 * attempt, so both steps see the same value.
 */
#include "db/DatabaseError.h"
#include "db/RolePassword.h"
#include "db/Session.h"
#include "hostdb/HostSchema.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each case sets the deployment setting its own way and restores the
// environment afterwards.
class RolePasswordSetting : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // A value inherited from the shell would win over the file and hide what the case writes.
        qunsetenv("ZANTO_ROLE_PASSWORD");
        // The file does not exist until writeConfig creates it, so a case can also test a path
        // with nothing behind it.
        qputenv("ZANTO_CONFIG", (dir.path() + "/module.conf").toUtf8());
    }
    void TearDown() override {
        qunsetenv("ZANTO_ROLE_PASSWORD");
        qunsetenv("ZANTO_CONFIG");
    }
    // Opening with WriteOnly truncates, so a second call replaces the earlier text. A failed
    // ASSERT here leaves only this helper, not the calling test.
    void writeConfig(const QByteArray& text) {
        QFile f(dir.path() + "/module.conf");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // A refusal counts either way, as a DatabaseError or as a role that is still disabled after
    // the statement.
    bool roleAccepts(db::Session& s, const QString& password) {
        try {
            s.execute(QStringLiteral("SET ROLE ZANTO_USER IDENTIFIED BY :senha"),
                      {{QStringLiteral("senha"), db::Value::text(password)}});
            return s.roleEnabled(QStringLiteral("ZANTO_USER"));
        } catch (const db::DatabaseError&) {
            return false;
        }
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(RolePasswordSetting, EnvironmentComesBeforeTheFile) {
    writeConfig("# deployment\nrole_password=from-file\n");
    EXPECT_EQ(db::rolePasswordSetting().value_or(QString()), QStringLiteral("from-file"));
    qputenv("ZANTO_ROLE_PASSWORD", "from-env");
    EXPECT_EQ(db::rolePasswordSetting().value_or(QString()), QStringLiteral("from-env"));

    auto s = db::Session::openMemory();
    hostdb::createHostSchema(*s);
    // The file still holds this password, but the variable hides it completely: it is no second
    // valid password.
    EXPECT_FALSE(roleAccepts(*s, QStringLiteral("from-file")));
    EXPECT_TRUE(roleAccepts(*s, QStringLiteral("from-env")));
}

TEST_F(RolePasswordSetting, FilePasswordEnablesTheRole) {
    // The value runs to the end of the line, inner spaces and accented letters included, and the
    // unrelated key before it is passed over.
    writeConfig("other=1\nrole_password=s3nh@ com espaço\n");
    auto s = db::Session::openMemory();
    hostdb::createHostSchema(*s);
    EXPECT_TRUE(roleAccepts(*s, QStringLiteral("s3nh@ com espaço")));
}

TEST_F(RolePasswordSetting, WithoutASettingNoGuessEnablesTheRole) {
    // No file exists yet, so this covers the missing file; the next lines cover a file whose key
    // has no value.
    EXPECT_FALSE(db::rolePasswordSetting().has_value());
    writeConfig("role_password=\n");
    EXPECT_FALSE(db::rolePasswordSetting().has_value()) << "an empty value is no setting";
    auto s = db::Session::openMemory();
    hostdb::createHostSchema(*s);
    for (const char* guess : {"", "ZANTO_USER", "zanto", "password"})
        EXPECT_FALSE(roleAccepts(*s, QString::fromLatin1(guess))) << guess;
    EXPECT_FALSE(db::rolePasswordSettingHelp().isEmpty());
}
