/*
 * Checks how splitSqlScript cuts a script into single statements. A handwritten script pins the
 * exact text of each piece, covering plain statements, blocks, comments and a missing terminator.
 * The scripts built into the host library are then split with the same function, and only the
 * shape of their pieces is checked.
 */
#include "hostdb/HostSchema.h"

#include <gtest/gtest.h>

using hostdb::splitSqlScript;

TEST(ScriptSplit, StatementsBlocksAndComments) {
    // The heading comment ends in a semicolon on purpose: it must neither end a statement nor
    // yield one, so the first piece is the CREATE TABLE.
    const QString script = QStringLiteral("-- a heading comment;\n"
                                          "\n"
                                          "CREATE TABLE ZANTO.A (\n"
                                          "  X NUMBER -- inline note\n"
                                          ");\n"
                                          "INSERT INTO ZANTO.A VALUES (1);\n"
                                          "BEGIN\n"
                                          "  NULL;\n"
                                          "  UPDATE ZANTO.A SET X = 2;\n"
                                          "END;\n"
                                          "/\n"
                                          "CREATE OR REPLACE PROCEDURE ZANTO.P IS\n"
                                          "BEGIN NULL; END;\n"
                                          "/\n"
                                          "SELECT 1 FROM DUAL\n"
                                          "/\n"
                                          "DELETE ZANTO.A");
    const QStringList s = splitSqlScript(script);
    // Stops the test here on a wrong count, as the indexed reads below would run past the end of a
    // shorter list.
    ASSERT_EQ(s.size(), 6);
    // A comment inside a statement stays in its text; only the closing semicolon goes.
    EXPECT_EQ(s[0], QStringLiteral("CREATE TABLE ZANTO.A (\n  X NUMBER -- inline note\n)"));
    EXPECT_EQ(s[1], QStringLiteral("INSERT INTO ZANTO.A VALUES (1)"));
    // Semicolons inside a block do not split it. The slash on its own line ends it, and the one
    // after END stays, being part of the PL/SQL syntax.
    EXPECT_EQ(s[2], QStringLiteral("BEGIN\n  NULL;\n  UPDATE ZANTO.A SET X = 2;\nEND;"));
    EXPECT_EQ(s[3], QStringLiteral("CREATE OR REPLACE PROCEDURE ZANTO.P IS\nBEGIN NULL; END;"));
    // A slash also ends a plain statement that has no semicolon.
    EXPECT_EQ(s[4], QStringLiteral("SELECT 1 FROM DUAL"));
    // The end of the script closes the last statement without any terminator.
    EXPECT_EQ(s[5], QStringLiteral("DELETE ZANTO.A"));
}

TEST(ScriptSplit, EveryBuiltInScriptSplitsIntoStatements) {
    const QStringList names = hostdb::hostSchemaScriptNames();
    ASSERT_FALSE(names.isEmpty());
    QStringList sorted = names;
    sorted.sort();
    EXPECT_EQ(names, sorted);
    for (const QString& name : names) {
        const QStringList statements = splitSqlScript(hostdb::hostSchemaScript(name));
        EXPECT_FALSE(statements.isEmpty()) << qPrintable(name);
        for (const QString& s : statements) {
            // A block keeps its final semicolon, as the case above shows, so a built-in script
            // that contained one would fail here.
            EXPECT_FALSE(s.endsWith(QLatin1Char(';'))) << qPrintable(name) << ": " << qPrintable(s);
            EXPECT_FALSE(s.startsWith(QLatin1String("--"))) << qPrintable(name);
        }
    }
}
