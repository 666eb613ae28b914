// zanto-host killed with SIGKILL in the middle of its work: every schema file
// of the folder still passes SQLite's integrity check, the run's uncommitted
// work is gone and what was committed before is all there.
#include "HostProcess.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

const QStringList schemaFiles = {QStringLiteral("MAIN.db"),      QStringLiteral("ZANTO.db"),
                                 QStringLiteral("ZANTO_FIS.db"), QStringLiteral("ZANTO_FIN.db"),
                                 QStringLiteral("ZANTO_VEN.db"), QStringLiteral("ZANTO_MAT.db"),
                                 QStringLiteral("ZANTO_RH.db"),  QStringLiteral("ZANTO_PEC.db")};

using testsupport::hostEnvironment;
using testsupport::hostProgram;

// One schema file opened on its own, as SQLite opens it after a crash (a hot
// journal is rolled back on the first read).
class SchemaFile {
public:
    explicit SchemaFile(const QString& path) {
        rc_ = sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    }
    ~SchemaFile() { sqlite3_close_v2(db_); }
    bool opened() const { return rc_ == SQLITE_OK; }
    // The rows of a statement, one text line each.
    QStringList rows(const QString& sql) const {
        QStringList out;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            return {QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db_))};
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList cells;
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                cells << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
            out << cells.join(QLatin1Char('\t'));
        }
        sqlite3_finalize(st);
        return out;
    }
    sqlite3* get() const { return db_; }

private:
    sqlite3* db_ = nullptr;
    int rc_ = SQLITE_ERROR;
};

// Every table of every schema file with a digest of its rows.
QMap<QString, QByteArray> contents(const QString& folder) {
    QMap<QString, QByteArray> tables;
    for (const QString& name : schemaFiles) {
        SchemaFile file(QDir(folder).filePath(name));
        if (!file.opened()) continue;
        for (const QString& table :
             file.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))) {
            QCryptographicHash digest(QCryptographicHash::Sha256);
            const QStringList rows =
                file.rows(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table));
            for (const QString& row : rows)
                digest.addData((row + QLatin1Char('\n')).toUtf8());
            tables.insert(name + QLatin1Char(':') + table,
                          QByteArray::number(rows.size()) + ' ' + digest.result().toHex());
        }
    }
    return tables;
}

void expectEveryFileIntact(const QString& folder) {
    for (const QString& name : schemaFiles) {
        SchemaFile file(QDir(folder).filePath(name));
        ASSERT_TRUE(file.opened()) << name.toStdString();
        EXPECT_EQ(file.rows(QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")})
            << name.toStdString();
    }
}

// Runs zanto-host and kills it with SIGKILL as soon as `midway` holds, checked
// whenever the watched folders change. Returns whether it was killed.
bool killMidway(const QStringList& args, const QStringList& watchedFolders,
                const std::function<bool()>& midway) {
    QProcess host;
    host.setProcessEnvironment(hostEnvironment());
    QFileSystemWatcher watcher(watchedFolders);
    QEventLoop loop;
    bool killed = false;
    const auto check = [&] {
        for (const QString& folder : watchedFolders)
            for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files))
                if (!watcher.files().contains(f.absoluteFilePath())) watcher.addPath(f.absoluteFilePath());
        if (!killed && host.state() == QProcess::Running && midway()) {
            host.kill(); // SIGKILL
            killed = true;
        }
    };
    QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, check);
    QObject::connect(&watcher, &QFileSystemWatcher::fileChanged, check);
    QObject::connect(&host, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&host, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart) loop.quit();
    });
    host.start(hostProgram(), args);
    loop.exec();
    return killed && host.exitStatus() == QProcess::CrashExit;
}

class HostCrash : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "test_host_crash";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) static QCoreApplication app(argc, argv);
    }
    QTemporaryDir dir;
};

TEST_F(HostCrash, KilledInTheMiddleOfABulkDemoBuildLeavesNothingOfIt) {
    const QString folder = dir.filePath(QStringLiteral("db"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // The build is one transaction; once the big schema file grows before the
    // commit, SQLite is spilling uncommitted pages into it.
    const QString sales = QDir(folder).filePath(QStringLiteral("ZANTO_VEN.db"));
    ASSERT_TRUE(killMidway({QStringLiteral("init"), QStringLiteral("--db"), folder, QStringLiteral("--scale"),
                            QStringLiteral("50")},
                           {folder}, [&] { return QFileInfo(sales).size() > 0; }));
    expectEveryFileIntact(folder);
    // Only what the connection itself committed before the build began.
    EXPECT_EQ(contents(folder).keys(), QStringList{QStringLiteral("MAIN.db:ZANTO_DB_ROLE")});
    EXPECT_EQ(SchemaFile(QDir(folder).filePath(QStringLiteral("MAIN.db")))
                  .rows(QStringLiteral("SELECT COUNT(*) FROM ZANTO_DB_ROLE")),
              QStringList{QStringLiteral("0")});
}

TEST_F(HostCrash, KilledInTheMiddleOfAMirrorRunKeepsTheCommittedDatabase) {
    const QString folder = dir.filePath(QStringLiteral("db"));
    QProcess init;
    init.setProcessEnvironment(hostEnvironment());
    init.start(hostProgram(), {QStringLiteral("init"), QStringLiteral("--db"), folder});
    ASSERT_TRUE(init.waitForFinished(600000));
    ASSERT_EQ(init.exitCode(), 0) << init.readAllStandardError().toStdString();
    const QMap<QString, QByteArray> committed = contents(folder);
    ASSERT_TRUE(committed.contains(QStringLiteral("ZANTO_MAT.db:NOTA_SAIDA")));
    QStringList invoices;
    {
        SchemaFile mat(QDir(folder).filePath(QStringLiteral("ZANTO_MAT.db")));
        invoices = mat.rows(QStringLiteral("SELECT SEQUENCIAL_NOTA_SAIDA FROM NOTA_SAIDA ORDER BY 1"));
    }
    ASSERT_FALSE(invoices.isEmpty());

    // A reader of the schema the run writes keeps it from committing: killed
    // once its PDF is being written, the run still holds its transaction open.
    SchemaFile reader(QDir(folder).filePath(QStringLiteral("ZANTO.db")));
    ASSERT_EQ(
        sqlite3_exec(reader.get(), "BEGIN; SELECT COUNT(*) FROM ZANTO_SESSION;", nullptr, nullptr, nullptr),
        SQLITE_OK);
    const QString output = dir.filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(output));
    const QString pdf = QDir(output).filePath(QStringLiteral("espelho.pdf"));
    EXPECT_TRUE(killMidway({QStringLiteral("mirror"), QStringLiteral("--db"), folder,
                            QStringLiteral("--layout"), QStringLiteral("pelor"), QStringLiteral("--invoices"),
                            invoices.join(QLatin1Char(',')), QStringLiteral("--pdf"), pdf},
                           {output}, [&] { return QFileInfo(pdf).size() > 0; }));
    sqlite3_exec(reader.get(), "COMMIT", nullptr, nullptr, nullptr);

    expectEveryFileIntact(folder);
    EXPECT_EQ(contents(folder), committed);
}

} // namespace
