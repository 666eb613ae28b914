// The option parser of the batch tools: what it refuses, naming the option,
// and what it hands over, in order.
#include "text/CommandLine.h"

#include <gtest/gtest.h>

namespace {

using text::CommandLine;
using text::OptionError;
using text::OptionKind;
using text::OptionSpec;
using Reason = text::OptionError::Reason;

// Runs CommandLine against one shared table of options. The constructor does all the checking: it
// either throws an OptionError with a reason and the offending word, or leaves an object that is
// then asked for values by option name. The refusal test feeds it one mistake per row, and the
// tests after it read back what a good line holds. In the table, --scale must lie from 1 to 1000,
// and -e is the option that may be repeated.
const QList<OptionSpec> specs = {
    {QStringLiteral("--db")},
    {QStringLiteral("--scale"), OptionKind::WholeNumber, false, 1, 1000},
    {QStringLiteral("--agent"), OptionKind::WholeNumber},
    {QStringLiteral("--amount"), OptionKind::Number},
    {QStringLiteral("--preview"), OptionKind::Flag},
    {QStringLiteral("-e"), OptionKind::Text, true},
};

// Splits at blanks and drops empty pieces, so it can't express an empty argument or one with a
// blank inside. Cases that need those write their list by hand.
QStringList words(const char* line) {
    return QString::fromUtf8(line).split(u' ', Qt::SkipEmptyParts);
}

TEST(CommandLine, RefusesEachMistakeNamingTheOption) {
    // A declared option is never taken as the value of the one before it: in "--db --scale 3" the
    // blame falls on --db. The numbers 0 and 1001 lie just outside the limits of --scale, and
    // 99999999999 is out of range for --agent although its entry sets no limits. There is no form
    // with an equals sign, so "--db=d" is one unknown word.
    const struct {
        QStringList args;
        Reason reason;
        const char* option;
    } cases[] = {
        {words("--db d --sacle 3"), Reason::Unknown, "--sacle"},
        {words("--db --scale 3"), Reason::MissingValue, "--db"},
        {words("--db d --scale"), Reason::MissingValue, "--scale"},
        {words("--db d -e"), Reason::MissingValue, "-e"},
        {words("--db d -e -e"), Reason::MissingValue, "-e"},
        {{QStringLiteral("--db"), QString()}, Reason::EmptyValue, "--db"},
        {words("--db d --scale 3x"), Reason::NotWhole, "--scale"},
        {words("--db d --scale 2147483648"), Reason::OutOfRange, "--scale"},
        {words("--db d --scale 0"), Reason::OutOfRange, "--scale"},
        {words("--db d --scale 1001"), Reason::OutOfRange, "--scale"},
        {words("--agent 99999999999"), Reason::OutOfRange, "--agent"},
        {words("--amount nan"), Reason::NotANumber, "--amount"},
        {words("--amount inf"), Reason::NotANumber, "--amount"},
        {words("--amount 1,5"), Reason::NotANumber, "--amount"},
        {words("--db a --db b"), Reason::Repeated, "--db"},
        {words("--preview --preview"), Reason::Repeated, "--preview"},
        {words("--db d extra"), Reason::Unexpected, "extra"},
        {words("--db d -x"), Reason::Unknown, "-x"},
        {words("--db=d"), Reason::Unknown, "--db=d"},
    };
    for (const auto& c : cases) {
        const std::string what = c.args.join(u' ').toStdString();
        try {
            CommandLine line(c.args, specs);
            // Reached when the constructor accepts a bad line; the failure is recorded and the
            // remaining rows still run.
            ADD_FAILURE() << what << ": accepted";
        } catch (const OptionError& e) {
            EXPECT_EQ(e.reason, c.reason) << what;
            EXPECT_EQ(e.option, QString::fromUtf8(c.option)) << what;
        }
    }
}

TEST(CommandLine, HandsOverValuesInOrder) {
    // Values may start with a dash as long as they are not declared options: -5, a lone dash and
    // statements that open with a comment all pass.
    const CommandLine line({QStringLiteral("--agent"), QStringLiteral("-5"), QStringLiteral("-e"),
                            QStringLiteral("-- a comment\nselect 1 from dual"), QStringLiteral("--preview"),
                            QStringLiteral("-e"), QStringLiteral("--x\nselect 2 from dual"),
                            QStringLiteral("--amount"), QStringLiteral(" 2.5"), QStringLiteral("--db"),
                            QStringLiteral("-")},
                           specs);
    EXPECT_EQ(line.wholeNumber(QStringLiteral("--agent"), 0), -5);
    EXPECT_DOUBLE_EQ(line.number(QStringLiteral("--amount"), 0), 2.5);
    EXPECT_EQ(line.text(QStringLiteral("--db")), QStringLiteral("-"));
    EXPECT_TRUE(line.has(QStringLiteral("--preview")));
    // The line doesn't give --scale, so the caller's fallback 7 comes back.
    EXPECT_EQ(line.wholeNumber(QStringLiteral("--scale"), 7), 7);
    QStringList statements;
    // given() keeps repeated options in the order of the line, so both statements arrive in turn
    // although --preview stands between them.
    for (const auto& [option, value] : line.given())
        if (option == QLatin1String("-e")) statements << value;
    EXPECT_EQ(statements, (QStringList{QStringLiteral("-- a comment\nselect 1 from dual"),
                                       QStringLiteral("--x\nselect 2 from dual")}));
    // The constructor accepts a line without --scale; its absence becomes an error when require
    // asks for it.
    try {
        line.require(QStringLiteral("--scale"));
        ADD_FAILURE() << "--scale is absent";
    } catch (const OptionError& e) {
        EXPECT_EQ(e.reason, Reason::Required);
        EXPECT_EQ(e.option, QStringLiteral("--scale"));
    }
}

TEST(CommandLine, TakesPositionalWordsUpToItsLimit) {
    // The last argument is the limit on positional words: two fit, and a third makes the
    // constructor throw.
    const CommandLine line(words("wsdl ICTe"), {}, 2);
    EXPECT_EQ(line.positional(), words("wsdl ICTe"));
    EXPECT_THROW(CommandLine(words("request ICTe extra"), {}, 2), OptionError);
}

} // namespace
