// Long zanto-host runs count their work on standard error when it is a
// terminal, and print nothing of it when it is a pipe (cron, scripts, logs).
#include "HostProcess.h"
#include "PseudoTerminal.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

namespace {

struct Outcome {
    int exitCode = -1;
    QByteArray err; // the pipe's, or what reached the terminal
};

// Runs zanto-host; with terminal, its standard error is that terminal.
Outcome runHost(const QStringList& args, PseudoTerminal* terminal) {
    QProcess p;
    p.setProcessEnvironment(testsupport::hostEnvironment());
    if (terminal) {
        // Fetched before the start because the modifier runs in the child between fork and exec,
        // where only simple system calls such as dup2 are allowed.
        const int fd = terminal->terminal();
        p.setChildProcessModifier([fd] { ::dup2(fd, STDERR_FILENO); });
    }
    p.start(testsupport::hostProgram(), args);
    // Ten minutes in place of Qt's default thirty seconds, as the scaled runs can take long.
    p.waitForFinished(600000);
    // After the dup2 nothing arrives in the process's own stderr pipe. One terminal serves several
    // runs, and the startsWith checks below need written() to give only what came since the
    // previous call.
    return {p.exitCode(), terminal ? terminal->written() : p.readAllStandardError()};
}

// Reads the invoice numbers straight from the schema file, opened read-only. A failure gives an
// empty list, which the caller's size check catches.
QStringList invoicesIn(const QString& folder) {
    QStringList numbers;
    sqlite3* db = nullptr;
    const QByteArray path = QDir(folder).filePath(QStringLiteral("ZANTO_MAT.db")).toUtf8();
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT SEQUENCIAL_NOTA_SAIDA FROM NOTA_SAIDA ORDER BY 1", -1, &st, nullptr);
        // A failed prepare leaves st null: the loop is skipped and finalizing null does nothing.
        while (st && sqlite3_step(st) == SQLITE_ROW)
            numbers << QString::number(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
    }
    // Called even after a failed open, because SQLite may hand out a handle then too and it must
    // be released.
    sqlite3_close_v2(db);
    return numbers;
}

// Runs each command first into a pipe, then on a terminal. The two series use separate folders
// because init refuses one that is already filled.
TEST(HostProgress, CountsOnATerminalAndNothingIntoAPipe) {
    QTemporaryDir dir;
    const QString piped = dir.filePath(QStringLiteral("piped"));
    const QString watched = dir.filePath(QStringLiteral("watched"));
    // The folder is appended per run, so --db has to stay last.
    const QStringList init = {QStringLiteral("init"), QStringLiteral("--scale"), QStringLiteral("10"),
                              QStringLiteral("--db")};

    const Outcome quiet = runHost(init + QStringList{piped}, nullptr);
    ASSERT_EQ(quiet.exitCode, 0) << quiet.err.toStdString();
    EXPECT_EQ(quiet.err, QByteArray());

    PseudoTerminal terminal;
    ASSERT_TRUE(terminal.opened());
    const Outcome shown = runHost(init + QStringList{watched}, &terminal);
    ASSERT_EQ(shown.exitCode, 0) << shown.err.toStdString();
    // The carriage return puts each count over the one before, and the line break after the final
    // count leaves it standing.
    EXPECT_TRUE(shown.err.contains("\rinit: 1000 clientes\n")) << shown.err.toStdString();
    EXPECT_TRUE(shown.err.contains("\rinit: 600 notas\n")) << shown.err.toStdString();

    // The numbers come from one database and are used for both, so two runs of init at the same
    // scale must create the same invoices.
    const QStringList invoices = invoicesIn(piped);
    // At least the 600 that init reported above, enough for the mirror run to show several counts.
    ASSERT_GE(invoices.size(), 600);
    const auto mirror = [&](const QString& folder) {
        return QStringList{
            QStringLiteral("mirror"),   QStringLiteral("--db"),    folder,
            QStringLiteral("--layout"), QStringLiteral("morvane"), QStringLiteral("--invoices"),
            invoices.join(u','),        QStringLiteral("--text"),  folder + QStringLiteral("-espelho.txt")};
    };
    const Outcome quietMirror = runHost(mirror(piped), nullptr);
    ASSERT_EQ(quietMirror.exitCode, 0) << quietMirror.err.toStdString();
    EXPECT_EQ(quietMirror.err, QByteArray());

    const Outcome shownMirror = runHost(mirror(watched), &terminal);
    ASSERT_EQ(shownMirror.exitCode, 0) << shownMirror.err.toStdString();
    // The mirror counts in steps of ten, and nothing may come before its first count.
    EXPECT_TRUE(shownMirror.err.startsWith("\respelho: 10 notas\respelho: 20 notas"))
        << shownMirror.err.toStdString();
    // The total is left open; only the closing line break after the last count is required.
    EXPECT_TRUE(shownMirror.err.endsWith(" notas\n")) << shownMirror.err.toStdString();

    // The report's count ends before the export's closing message, which
    // gets a line of its own.
    const QStringList report = {QStringLiteral("report"), QStringLiteral("--db"), watched,
                                QStringLiteral("--pdf"), watched + QStringLiteral("-clientes.pdf")};
    const Outcome shownReport = runHost(report, &terminal);
    ASSERT_EQ(shownReport.exitCode, 0) << shownReport.err.toStdString();
    const QByteArray message = QStringLiteral("Relatório exportado com sucesso\n").toUtf8();
    EXPECT_TRUE(shownReport.err.startsWith("\rrelatório: 500 linhas")) << shownReport.err.toStdString();
    // Three pieces: the counts, which share one line through their carriage returns, the closing
    // message, and the empty rest after the final line break.
    const QList<QByteArray> lines = shownReport.err.split('\n');
    ASSERT_EQ(lines.size(), 3) << shownReport.err.toStdString();
    EXPECT_TRUE(lines[0].endsWith(" linhas")) << shownReport.err.toStdString();
    // A carriage return here would mean that a count was still being drawn on the message's line.
    EXPECT_FALSE(lines[1].contains('\r')) << shownReport.err.toStdString();
    EXPECT_TRUE(shownReport.err.endsWith(message)) << shownReport.err.toStdString();
}

} // namespace
