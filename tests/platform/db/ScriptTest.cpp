// The SQL script reader shared by zsql -f and the host schema installer.
#include "db/Script.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Each plain statement ends at its ";" or at a line holding only "/", and that terminator is
// dropped. The BEGIN block and the CREATE PROCEDURE hold ";" of their own, so they run on to the
// "/" line and keep the ";" after END. The heading comment yields nothing, while the inline note
// stays inside its statement. The last DELETE has no terminator and is still returned.
TEST(Script, StatementsBlocksAndComments) {
    const QString script = QStringLiteral("-- a heading comment;\n"
                                          "\n"
                                          "CREATE TABLE ZANTO.A (\n"
                                          "  X NUMBER -- inline note; not an end\n"
                                          ");\n"
                                          "INSERT INTO ZANTO.A VALUES (1);\n"
                                          "BEGIN\n"
                                          "  NULL;\n"
                                          "  UPDATE ZANTO.A SET X = 2;\n"
                                          "END;\n"
                                          "/\n"
                                          "create or replace procedure ZANTO.P IS\n"
                                          "BEGIN NULL; END;\n"
                                          "/\n"
                                          "SELECT 1 FROM DUAL\n"
                                          "/\n"
                                          "DELETE ZANTO.A");
    const QStringList s = db::splitScript(script);
    // The size is asserted, not just expected, because the indexing below would run past the end
    // of a shorter list.
    ASSERT_EQ(s.size(), 6) << s.join(QStringLiteral("|")).toStdString();
    EXPECT_EQ(s[0], QStringLiteral("CREATE TABLE ZANTO.A (\n  X NUMBER -- inline note; not an end\n)"));
    EXPECT_EQ(s[1], QStringLiteral("INSERT INTO ZANTO.A VALUES (1)"));
    EXPECT_EQ(s[2], QStringLiteral("BEGIN\n  NULL;\n  UPDATE ZANTO.A SET X = 2;\nEND;"));
    EXPECT_EQ(s[3], QStringLiteral("create or replace procedure ZANTO.P IS\nBEGIN NULL; END;"));
    EXPECT_EQ(s[4], QStringLiteral("SELECT 1 FROM DUAL"));
    EXPECT_EQ(s[5], QStringLiteral("DELETE ZANTO.A"));
}

// A ";" or "/" inside a literal, a quoted name or a comment splits nothing.
TEST(Script, SeparatorsInsideLiteralsAndComments) {
    // An empty list means the script holds nothing to run. In the 'it''s;' case the doubled quote
    // leaves the literal open, so the ";" after it is still text. A view ends at its ";" although
    // it opens with CREATE OR REPLACE like a procedure. In the CRLF case the "/" follows a
    // statement already ended by ";", so it adds neither an empty entry nor a repeat.
    const struct {
        const char* script;
        QStringList statements;
    } cases[] = {
        {"INSERT INTO T VALUES ('a;\nb');\nSELECT 1 FROM DUAL;",
         {"INSERT INTO T VALUES ('a;\nb')", "SELECT 1 FROM DUAL"}},
        {"INSERT INTO T VALUES ('it''s;');", {"INSERT INTO T VALUES ('it''s;')"}},
        {"SELECT \"A;B\" FROM T;", {"SELECT \"A;B\" FROM T"}},
        {"SELECT 1 /* one;\n/\n*/ FROM DUAL;", {"SELECT 1 /* one;\n/\n*/ FROM DUAL"}},
        {"INSERT INTO T VALUES ('\n/\n');", {"INSERT INTO T VALUES ('\n/\n')"}},
        {"SELECT 1 FROM DUAL; SELECT 2 FROM DUAL;", {"SELECT 1 FROM DUAL", "SELECT 2 FROM DUAL"}},
        {"DECLARE X NUMBER; BEGIN X := ';'; END;\n/\nSELECT 3 FROM DUAL;",
         {"DECLARE X NUMBER; BEGIN X := ';'; END;", "SELECT 3 FROM DUAL"}},
        {"CREATE OR REPLACE VIEW V AS SELECT 1 X FROM DUAL;",
         {"CREATE OR REPLACE VIEW V AS SELECT 1 X FROM DUAL"}},
        {"-- only a comment;\n/* and another; */\n", {}},
        {"SELECT 1 FROM DUAL;\r\n/\r\n", {"SELECT 1 FROM DUAL"}},
    };
    // The script is printed on failure because the loop gives no other hint of which case broke.
    for (const auto& c : cases)
        EXPECT_EQ(db::splitScript(QString::fromUtf8(c.script)), c.statements) << c.script;
}

// The accented literal checks that the bytes are decoded as UTF-8, and its inner ";" that a file
// is split by the same rules as a string.
TEST(Script, ReadsAFileOrFailsClearly) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.sql"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("INSERT INTO T VALUES ('Ação;');\nSELECT 1 FROM DUAL\n/\n");
    // Closing flushes the buffered bytes; readScript opens the path on its own and could otherwise
    // see an incomplete file.
    f.close();
    EXPECT_EQ(db::readScript(path), QStringList({QStringLiteral("INSERT INTO T VALUES ('Ação;')"),
                                                 QStringLiteral("SELECT 1 FROM DUAL")}));
    // A missing file must throw, so that a caller cannot mistake it for a script without
    // statements.
    EXPECT_THROW(db::readScript(dir.filePath(QStringLiteral("nao_existe.sql"))), std::runtime_error);
}

} // namespace
