// zsql: runs Oracle statements on a host database (a folder, memory, or a
// PostgreSQL server by its URI) and prints query results as tab-separated
// lines. Statements run in order in one session and are committed at the end;
// the first error rolls everything back.
#include "db/Database.h"
#include "db/DatabaseError.h"
#include "db/Query.h"
#include "db/Script.h"
#include "db/Session.h"
#include "sqlite/DateTime.h"
#include "sqlite/SessionImpl.h"
#include "text/CommandLine.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <cmath>
#include <cstdio>
#include <dlfcn.h>
#include <vector>

namespace {

const char* const usage =
    "usage: zsql --db DIR|:memory:|postgresql://... [--create] [--user NAME] [--now 'YYYY-MM-DD HH:MM:SS']\n"
    "            [--bind NAME=TEXT] [--bind-num NAME=NUMBER] [--bind-null NAME]\n"
    "            (-e STATEMENT | -f FILE)...        (-f - reads the script from stdin)\n"
    "Host packages come from libzanto_hostdb.so beside zsql when it is there, and from\n"
    "the libraries listed in ZANTO_DB_EXTENSIONS (separated by ':'); each exports\n"
    "zanto_install_routines, which zsql calls on the session it opens.\n";

// Ends the program with status 2 before any database is opened. An empty text stands for a request
// for help: main then prints the usage without an error line.
struct UsageError {
    QString text;
};

// Writes UTF-8 whatever the locale, by byte count, so a zero character inside the text does not
// cut it short.
void write(FILE* f, const QString& text) {
    const QByteArray b = text.toUtf8();
    std::fwrite(b.constData(), 1, size_t(b.size()), f);
}

// NULL prints as an empty cell, just like an empty text. A blob prints as capital hex digits: the
// bytes 10 and 255 become 0AFF.
QString cellText(const db::Value& v) {
    switch (v.type()) {
    case db::FieldType::Unknown:
        return QString();
    case db::FieldType::Integer:
        return QString::number(v.asInteger());
    case db::FieldType::Float:
        return db::sqlite::numberText(v.asFloat());
    case db::FieldType::DateTime:
        return db::sqlite::isoText(v.asDateTime());
    case db::FieldType::Blob:
        return QString::fromLatin1(v.asBlob().toHex().toUpper());
    case db::FieldType::Text:
        return v.asString();
    }
    return QString();
}

struct Options {
    QString db;
    bool create = false;
    QString user;
    // Empty without --now; main then leaves the session's clock alone.
    std::optional<double> now;
    QHash<QString, db::Value> binds; // by upper-case name
    QStringList statements;
};

// Brings a name to the form that run looks up: " :id" becomes "ID". One leading colon is dropped,
// and a name with nothing left is refused.
QString bindName(const QString& name) {
    QString n = name.trimmed();
    if (n.startsWith(QLatin1Char(':'))) n = n.mid(1);
    if (n.isEmpty()) throw UsageError{QStringLiteral("a bind needs a name")};
    return n.toUpper();
}

QString describe(const text::OptionError& e) {
    using R = text::OptionError::Reason;
    switch (e.reason) {
    case R::Unknown:
        return QStringLiteral("unknown argument \"%1\"").arg(e.option);
    case R::MissingValue:
        return QStringLiteral("%1 needs a value").arg(e.option);
    case R::EmptyValue:
        return QStringLiteral("%1 takes no empty value").arg(e.option);
    case R::NotWhole:
    case R::NotANumber:
    case R::OutOfRange:
        return QStringLiteral("%1: \"%2\" is not a number").arg(e.option, e.value);
    case R::Repeated:
        return QStringLiteral("%1 was given twice").arg(e.option);
    case R::Required:
        return QStringLiteral("%1 is required").arg(e.option);
    case R::Unexpected:
        return QStringLiteral("unexpected word \"%1\"").arg(e.option);
    }
    return e.option;
}

Options parse(const QStringList& args) {
    // Looked for in the raw arguments before parsing, so help wins over any mistake elsewhere on
    // the line, even where the word stands as another option's value.
    if (args.contains(QStringLiteral("-h")) || args.contains(QStringLiteral("--help"))) throw UsageError{};
    using text::OptionKind;
    const QList<text::OptionSpec> specs = {
        {QStringLiteral("--db")},
        {QStringLiteral("--create"), OptionKind::Flag},
        {QStringLiteral("--user")},
        {QStringLiteral("--now")},
        {QStringLiteral("--bind"), OptionKind::Text, true},
        {QStringLiteral("--bind-num"), OptionKind::Text, true},
        {QStringLiteral("--bind-null"), OptionKind::Text, true},
        {QStringLiteral("-e"), OptionKind::Text, true},
        {QStringLiteral("-f"), OptionKind::Text, true},
    };
    // Optional because it is built inside the try, where OptionError is turned into UsageError,
    // but is read after it.
    std::optional<text::CommandLine> line;
    try {
        line.emplace(args.mid(1), specs);
        line->require(QStringLiteral("--db"));
    } catch (const text::OptionError& e) {
        throw UsageError{describe(e)};
    }
    auto split = [](const QString& arg) {
        const int eq = arg.indexOf(QLatin1Char('='));
        // Splits at the first equals sign: "A=b=c" gives the name A and the value "b=c". "=x" is
        // refused for its missing name, while "A=" passes with an empty value.
        if (eq <= 0) throw UsageError{QStringLiteral("expected NAME=VALUE, got \"%1\"").arg(arg)};
        return std::pair{bindName(arg.left(eq)), arg.mid(eq + 1)};
    };
    Options o;
    o.db = line->text(QStringLiteral("--db"));
    o.create = line->has(QStringLiteral("--create"));
    o.user = line->text(QStringLiteral("--user"));
    if (line->has(QStringLiteral("--now"))) {
        const QString t = line->text(QStringLiteral("--now"));
        o.now = db::sqlite::parseDateTime(t);
        if (!o.now)
            throw UsageError{QStringLiteral("--now expects 'YYYY-MM-DD HH:MM:SS', got \"%1\"").arg(t)};
    }
    // Binds, statements and scripts in the order given.
    for (const auto& [option, value] : line->given()) {
        if (option == QLatin1String("--bind")) {
            auto [name, text] = split(value);
            // A later bind of the same name replaces the earlier one, whichever of the three bind
            // options gave it.
            o.binds.insert(name, db::Value::text(text));
        } else if (option == QLatin1String("--bind-num")) {
            auto [name, text] = split(value);
            bool ok = false;
            // Whole numbers are tried first so that 64-bit integers keep all their digits. "12"
            // stays an integer; "1.5" and "1e3" go on to the double below, as does
            // 9223372036854775808, which is one past the largest qlonglong.
            const qlonglong n = text.trimmed().toLongLong(&ok);
            if (ok) {
                o.binds.insert(name, db::Value::integer(n));
            } else {
                const double d = text.trimmed().toDouble(&ok);
                if (!ok)
                    throw UsageError{QStringLiteral("--bind-num %1: \"%2\" is not a number").arg(name, text)};
                // NaN and infinity would be stored as NULL: no NUMBER holds them.
                if (!std::isfinite(d))
                    throw UsageError{
                        QStringLiteral("--bind-num %1: \"%2\" is not a finite number").arg(name, text)};
                o.binds.insert(name, db::Value::fromDouble(d));
            }
        } else if (option == QLatin1String("--bind-null")) {
            o.binds.insert(bindName(value), db::Value());
        } else if (option == QLatin1String("-e")) {
            o.statements << value;
        } else if (option == QLatin1String("-f")) {
            try {
                // Scripts are read while the arguments are parsed, so one that cannot be read
                // stops the run before the session opens.
                o.statements << db::readScript(value);
            } catch (const std::runtime_error& e) {
                throw UsageError{QString::fromStdString(e.what())};
            }
        }
    }
    return o;
}

// What a routine library exports for a program that loads it by name: it
// installs the library's routines (the host's packages) in the session, so
// statements see them as an Oracle session would.
using InstallRoutinesFn = void (*)(db::Session& session);
// dlsym looks up this exact symbol, so a library has to export the function with C linkage.
constexpr const char* kInstallRoutines = "zanto_install_routines";

// Returns the install functions in load order, the library beside the program first and then those
// from the environment. main calls them in that order once the session is open.
std::vector<InstallRoutinesFn> loadExtensions() {
    QStringList libraries =
        qEnvironmentVariable("ZANTO_DB_EXTENSIONS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // Resolves the link to the program's real path, so the library is looked for beside the binary
    // and not in the current folder. The result is empty if the link cannot be resolved, and the
    // lookup is then skipped.
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QString hostdb = QFileInfo(self).absolutePath() + QStringLiteral("/libzanto_hostdb.so");
    // This library is optional and passed over when absent, whereas one named in the environment
    // that fails to load ends the run.
    if (!self.isEmpty() && QFile::exists(hostdb)) libraries.prepend(hostdb);
    std::vector<InstallRoutinesFn> installers;
    for (const QString& library : libraries) {
        // RTLD_NOW makes a library with unresolved functions fail here rather than in the middle
        // of a statement, and RTLD_GLOBAL offers its symbols to the libraries loaded after it. The
        // handle is not closed, because the returned function pointers need the library to stay
        // loaded.
        void* handle = dlopen(QFile::encodeName(library).constData(), RTLD_NOW | RTLD_GLOBAL);
        if (!handle)
            throw UsageError{
                QStringLiteral("cannot load %1: %2").arg(library, QString::fromLocal8Bit(dlerror()))};
        const auto install = reinterpret_cast<InstallRoutinesFn>(dlsym(handle, kInstallRoutines));
        if (!install)
            throw UsageError{
                QStringLiteral("%1 does not export %2").arg(library, QLatin1String(kInstallRoutines))};
        installers.push_back(install);
    }
    return installers;
}

// Expects an open query and reads it forward to the end. The header line is written even when
// there are no rows.
void printQuery(db::Query& q) {
    QStringList header;
    for (int c = 0; c < q.fieldCount(); ++c)
        header << q.field(c).fieldName();
    write(stdout, header.join(QLatin1Char('\t')) + QLatin1Char('\n'));
    QString line;
    for (; !q.eof(); q.next()) {
        line.clear();
        for (int c = 0; c < q.fieldCount(); ++c) {
            if (c) line += QLatin1Char('\t');
            line += cellText(q.field(c).value());
        }
        line += QLatin1Char('\n');
        write(stdout, line);
    }
}

// Runs the statements in order and leaves commit and rollback to main; an exception from one
// statement skips the rest.
void run(db::Session& session, const Options& o) {
    db::Database database(QStringLiteral("zsql"));
    database.attach(session.handle());
    for (const QString& statement : o.statements) {
        db::Query q(database);
        q.sql().setText(statement);
        for (db::Param& p : q.params()) {
            // Both sides are in capitals, so --bind id=5 reaches a parameter written :Id. A
            // parameter without a bind is not set here, and a bind that no statement uses is
            // ignored.
            auto it = o.binds.constFind(p.name().toUpper());
            if (it != o.binds.constEnd()) p.setValue(*it);
        }
        // The translated statement's kind decides the call: a query is opened to fetch its rows,
        // anything else is executed without output.
        if (db::detail::SessionAccess::impl(session).translate(q.sql().text())->kind ==
            db::oracle::StatementKind::Query) {
            q.open();
            printQuery(q);
        } else {
            q.execSQL();
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    Options options;
    std::vector<InstallRoutinesFn> installers;
    try {
        options = parse(args);
        installers = loadExtensions();
    } catch (const UsageError& e) {
        if (!e.text.isEmpty()) write(stderr, QStringLiteral("zsql: %1\n").arg(e.text));
        std::fputs(usage, stderr);
        return 2;
    }

    // Refuses an existing path that is not a folder. A path that does not exist passes, leaving
    // Session::open to deal with it according to --create. Memory and server locations are not
    // paths and skip the test.
    if (options.db != QLatin1String(":memory:") && !db::Session::isServerLocation(options.db) &&
        QFileInfo(options.db).exists() && !QFileInfo(options.db).isDir()) {
        write(stderr, QStringLiteral("zsql: --db %1 is a file, not a database folder\n").arg(options.db));
        return 1;
    }
    // Declared outside the try so that the handler can roll back; it is still null there if
    // opening failed.
    std::unique_ptr<db::Session> session;
    try {
        session = db::Session::open(options.db, options.create, options.user);
        // The routines must be in place before run, since the statements may call them.
        for (InstallRoutinesFn install : installers)
            install(*session);
        if (options.now) session->setClock(options.now);
        run(*session, options);
        session->commit();
        std::fflush(stdout);
        return 0;
    } catch (const db::DatabaseError& e) {
        // Flushes the rows already printed first, so they come before the error when both streams
        // go to the same place.
        std::fflush(stdout);
        write(stderr, e.message() + QLatin1Char('\n'));
        if (session) {
            try {
                // A failure of the rollback itself is dropped: the first error has been reported
                // and still sets the exit status.
                session->rollback();
            } catch (const db::DatabaseError&) {
            }
        }
        return 1;
    }
}
