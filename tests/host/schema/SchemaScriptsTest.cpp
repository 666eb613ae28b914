// The DDL scripts built into the host library read as statements.
#include "db/Script.h"
#include "hostdb/HostSchema.h"

#include <gtest/gtest.h>

TEST(SchemaScripts, EveryBuiltInScriptSplitsIntoStatements) {
    const QStringList names = hostdb::hostSchemaScriptNames();
    // With no names the loop below would check nothing and still pass.
    ASSERT_FALSE(names.isEmpty());
    // Comparing with a sorted copy shows that the library already hands the names out in sorted
    // order.
    QStringList sorted = names;
    sorted.sort();
    EXPECT_EQ(names, sorted);
    for (const QString& name : names) {
        const QStringList statements = db::splitScript(hostdb::hostSchemaScript(name));
        EXPECT_FALSE(statements.isEmpty()) << qPrintable(name);
        for (const QString& s : statements) {
            // The terminator belongs to the script, not to the statement, and a heading comment
            // must not become the start of one.
            EXPECT_FALSE(s.endsWith(QLatin1Char(';'))) << qPrintable(name) << ": " << qPrintable(s);
            EXPECT_FALSE(s.startsWith(QLatin1String("--"))) << qPrintable(name);
        }
    }
}
