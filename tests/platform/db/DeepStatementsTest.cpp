// Deep and long statements: what the embedded engine answers, and the
// Oracle error naming its limit where it cannot, never an internal error.
#include "DbFixture.h"

using namespace dbtest;

namespace {

QString repeated(const char* text, int n) {
    return QString::fromUtf8(text).repeated(n);
}

class DeepStatements : public DbFixture {};

// The cases sit on both sides of each limit. In FROM, 12 wrappers plus the innermost select make
// 13 levels and pass, while 20 wrappers make 21 and fail. Scalar subqueries pass at 8 and fail at
// 12, nested calls pass at 30 and fail at 40. The long sum, 1 plus 399 further terms, must be
// answered as 400.
TEST_F(DeepStatements, AnswerOrNameTheLimit) {
    // The error is compared whole, so a change to its wording or to the limits it quotes must be
    // made here too.
    const QString tooDeep = QStringLiteral(
        "ORA-03001: unimplemented feature: statement nested too deeply for the embedded engine (about 14 "
        "nested subqueries in FROM, 8 in expressions or 30 nested function calls)");
    const struct {
        const char* name;
        QString sql;
        QString answer; // the value, or the whole error message
    } cases[] = {
        {"a sum of 400 terms",
         QStringLiteral("select 1") + repeated(" + 1", 399) + QStringLiteral(" from dual"),
         QStringLiteral("400")},
        {"12 subqueries in FROM",
         QStringLiteral("select x from ") + repeated("(select x from ", 12) +
             QStringLiteral("(select 1 x from dual)") + repeated(")", 12),
         QStringLiteral("1")},
        {"8 scalar subqueries",
         QStringLiteral("select ") + repeated("(select ", 8) + QStringLiteral("1") +
             repeated(" from dual)", 8) + QStringLiteral(" from dual"),
         QStringLiteral("1")},
        {"30 nested calls",
         QStringLiteral("select ") + repeated("nvl(", 30) + QStringLiteral("1") + repeated(", 0)", 30) +
             QStringLiteral(" from dual"),
         QStringLiteral("1")},
        {"20 subqueries in FROM",
         QStringLiteral("select x from ") + repeated("(select x from ", 20) +
             QStringLiteral("(select 1 x from dual)") + repeated(")", 20),
         tooDeep},
        {"12 scalar subqueries",
         QStringLiteral("select ") + repeated("(select ", 12) + QStringLiteral("1") +
             repeated(" from dual)", 12) + QStringLiteral(" from dual"),
         tooDeep},
        {"40 nested calls",
         QStringLiteral("select ") + repeated("nvl(", 40) + QStringLiteral("1") + repeated(", 0)", 40) +
             QStringLiteral(" from dual"),
         tooDeep},
    };
    for (const auto& c : cases) {
        QString got;
        // When the statement throws, the assignment never happens and the message is what gets
        // compared. An empty message means it succeeded, so one expected text serves both
        // outcomes.
        const QString error = errorOf([&] { got = scalar(c.sql).asString(); });
        EXPECT_EQ(error.isEmpty() ? got : error, c.answer) << c.name;
    }
}

} // namespace
