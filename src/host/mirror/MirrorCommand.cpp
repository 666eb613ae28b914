// zanto-host mirror: prints chosen invoices in one of the five layouts the way
// the host's window does (selection in ZANTO.CLAUSULA_IN, prepared window,
// the module's export), to a text grid, a PDF, the preview or a printer.
// zanto-host gui reaches the same window through runMirrorWindow.
#include "hostmirror/MirrorCommand.h"
#include "hostmirror/MirrorWindow.h"

#include "db/Database.h"
#include "db/Query.h"
#include "db/Session.h"
#include "hostmessages/Messages.h"
#include "text/CommandLine.h"
#include "text/OutputPaths.h"
#include "text/Progress.h"
#include "ui/Services.h"

#include <QFile>
#include <QScopeGuard>
#include <QTextStream>

#include <exception>
#include <optional>
#include <stdexcept>

namespace {

// Runs a mirror print from the command line and opens the window version for the GUI.
// runMirrorCommand parses the words into MirrorOptions and refuses bad output paths and layouts
// before it touches the database. It then opens the session, checks that the invoices exist,
// writes the selection, prepares the form and calls the layout's export. The selection has to be
// written before preparaImpressao, which opens the queries that read it. Printer messages and
// output files are judged after the export returns and decide the exit code.
struct MirrorOptions {
    QString database;
    QString layout;
    QList<qint64> invoices;
    QString textFile;
    QString pdfFile;
    bool preview = false;
    double numeroControle = 0;
};

QString usage() {
    return hostmsg::text(hostmsg::Msg::UsageMirror);
}

// Reads the words after "mirror"; throws text::OptionError for a word that
// is wrong, std::invalid_argument (with its message) for a bad invoice list.
MirrorOptions parse(const QStringList& args) {
    const text::CommandLine line(args, mirrorOptionSpecs());
    for (const char* required : {"--db", "--layout", "--invoices"})
        line.require(QString::fromLatin1(required));
    MirrorOptions o;
    o.database = line.text(QStringLiteral("--db"));
    o.layout = line.text(QStringLiteral("--layout")).toLower();
    // Empty parts are skipped and the others trimmed, so "101,, 102," gives 101 and 102, while
    // "0", "-5" or "12a" throws with the offending part in the message.
    for (const QString& part : line.text(QStringLiteral("--invoices")).split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 n = part.trimmed().toLongLong(&ok);
        if (!ok || n <= 0)
            throw std::invalid_argument(hostmsg::text(hostmsg::Msg::MirrorBadInvoice, {part}).toStdString());
        o.invoices << n;
    }
    // A value made only of commas yields no parts and so no error in the loop; it is refused here
    // so that a run has at least one invoice.
    if (o.invoices.isEmpty())
        throw text::OptionError{text::OptionError::Reason::EmptyValue, QStringLiteral("--invoices"), {}};
    o.textFile = line.text(QStringLiteral("--text"));
    o.pdfFile = line.text(QStringLiteral("--pdf"));
    o.preview = line.has(QStringLiteral("--preview"));
    o.numeroControle = line.number(QStringLiteral("--numero-controle"), 0);
    return o;
}

// With files as the target the host's print dialog is already answered: the
// files are what was chosen. Everything else goes to the services in place.
class FileTargetServices : public ui::Services {
public:
    explicit FileTargetServices(ui::Services& inner)
        : inner_(inner) {}
    ui::Button message(const ui::MessageRequest& r) override { return inner_.message(r); }
    // Answers yes without showing a dialog and leaves the printer as it is, so a run to files does
    // not wait for a person.
    bool printDialog(QPrinter&, QWidget*) override { return true; }
    QString saveFileName(const ui::SaveRequest& r) override { return inner_.saveFileName(r); }
    void setClipboardText(const QString& t) override { inner_.setClipboardText(t); }
    QString clipboardText() override { return inner_.clipboardText(); }
    void beep() override { inner_.beep(); }
    void busy(bool on) override { inner_.busy(on); }

private:
    // Held by reference: the services wrapped here must outlive this object.
    ui::Services& inner_;
};

// Swaps the global services for its lifetime and puts the previous ones back in the destructor, so
// they return even when the export throws.
class ServicesScope {
public:
    explicit ServicesScope(ui::Services* services)
        : previous_(ui::setServices(services)) {}
    ~ServicesScope() { ui::setServices(previous_); }

private:
    ui::Services* previous_;
};

// The host's selection of invoices for the run, as its window writes it.
void writeSelection(db::Database& database, const QList<qint64>& invoices) {
    // Rows left under key 1 by an earlier run would join this one, so they go first. With an empty
    // list the function only clears, which is how the command cleans up after printing.
    db::Query limpa(database);
    limpa.sql().add(QStringLiteral("DELETE FROM ZANTO.CLAUSULA_IN WHERE CHAVE = 1"));
    limpa.execSQL();
    db::Query grava(database);
    grava.sql().add(QStringLiteral("INSERT INTO ZANTO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, :NUMERO)"));
    for (qint64 n : invoices) {
        // The number travels as a double, which holds whole numbers exactly up to
        // 9007199254740992.
        grava.paramByName(QStringLiteral("NUMERO")).setAsFloat(double(n));
        grava.execSQL();
    }
}

// Invoices of the list that the database does not have.
QList<qint64> missingInvoices(db::Database& database, const QList<qint64>& invoices) {
    QList<qint64> missing;
    db::Query q(database);
    q.sql().add(
        QStringLiteral("SELECT COUNT(*) N FROM ZANTO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :SEQ"));
    for (qint64 n : invoices) {
        // The one query is reused for the whole list, so it is closed before each new number is
        // bound.
        q.close();
        q.paramByName(QStringLiteral("SEQ")).setAsFloat(double(n));
        q.open();
        // COUNT without GROUP BY returns one row even when nothing matches, so N can be read
        // without an eof check; 0 marks the invoice as missing.
        if (q[QStringLiteral("N")].asInteger() == 0) missing << n;
    }
    return missing;
}

} // namespace

QList<text::OptionSpec> mirrorOptionSpecs() {
    using text::OptionKind;
    // Which options are mandatory is not said here: parse requires --db, --layout and --invoices
    // itself.
    return {{QStringLiteral("--db")},
            {QStringLiteral("--layout")},
            {QStringLiteral("--invoices")},
            {QStringLiteral("--text")},
            {QStringLiteral("--pdf")},
            {QStringLiteral("--preview"), OptionKind::Flag},
            {QStringLiteral("--numero-controle"), OptionKind::Number}};
}

int runMirrorCommand(const QStringList& args, const zanto::MirrorExports& exports, QTextStream& out,
                     QTextStream& err) {
    // Declared outside the try so the options outlive it; both handlers return, so the optional is
    // filled from there on.
    std::optional<MirrorOptions> options;
    try {
        options = parse(args);
    } catch (const text::OptionError& e) {
        err << "zanto-host mirror: " << hostmsg::optionError(e) << "\n" << usage() << "\n";
        return 2;
    } catch (const std::invalid_argument& e) {
        err << "zanto-host mirror: " << QString::fromUtf8(e.what()) << "\n" << usage() << "\n";
        return 2;
    }
    // Checked before the database is opened: nothing is written then.
    if (const text::OutputRefusal refused = text::refusedOutputs(
            {{QStringLiteral("--text"), options->textFile}, {QStringLiteral("--pdf"), options->pdfFile}},
            options->database);
        refused) {
        err << "zanto-host mirror: " << hostmsg::outputRefusal(refused) << "\n";
        return 2;
    }
    // Null stands for an unknown name and also for a known layout whose pointer was left unset in
    // exports.
    const ExImpressaoNotaEspelhoFn exporta = exports.byLayout(options->layout);
    if (!exporta) {
        err << "zanto-host mirror: " << hostmsg::text(hostmsg::Msg::MirrorUnknownLayout, {options->layout})
            << "\n"
            << usage() << "\n";
        return 2;
    }
    // The arguments were right, so this counts as a failed run with code 1, not as code 2.
    if (!exports.openSession) {
        err << "zanto-host mirror: " << hostmsg::text(hostmsg::Msg::MirrorNoSession) << "\n";
        return 1;
    }
    try {
        db::Session& session = exports.openSession(options->database);
        db::Database database(QStringLiteral("ZANTO_HOST_ESPELHO"));
        database.attach(session.handle());

        // Checked before the selection is written, so one unknown number stops the run with
        // ZANTO.CLAUSULA_IN untouched; the message names all missing ones together.
        const QList<qint64> missing = missingInvoices(database, options->invoices);
        if (!missing.isEmpty()) {
            QStringList numbers;
            for (qint64 n : missing)
                numbers << QString::number(n);
            err << "zanto-host mirror: "
                << hostmsg::text(hostmsg::Msg::MirrorMissingInvoices, {numbers.join(QStringLiteral(", "))})
                << "\n";
            return 1;
        }

        hostmirror::InvoiceMirrorForm form(database);
        form.NumeroControle = options->numeroControle;
        form.RDprint.OpcoesPreview.Preview = options->preview;
        const bool toFiles = !options->textFile.isEmpty() || !options->pdfFile.isEmpty();
        if (toFiles) {
            // The form's constructor gave RDprint the window's own printer; it is taken away here
            // because the output goes to the files.
            form.RDprint.setPrinter(nullptr);
            form.RDprint.setTextGridFile(options->textFile);
            form.RDprint.setPdfFile(options->pdfFile);
        }
        QStringList printerErrors;
        // Messages are collected during the export and reported after it, when their effect on the
        // exit code is decided.
        form.RDprint.OnErro = [&printerErrors](const QString& m) { printerErrors << m; };

        // Both marks must be made before the export, since written() is asked afterwards whether
        // this run produced the file.
        text::FileMark textMark(options->textFile), pdfMark(options->pdfFile);
        writeSelection(database, options->invoices);
        form.preparaImpressao();
        {
            // Invoices begun, as the layout moves through the chosen ones.
            text::Progress impressas(QStringLiteral("espelho"), QStringLiteral("notas"), 10);
            db::Query& notas = form.Q_Imprime_Nota;
            // The scroll past the last row also reports Scrolled, so eof is tested to keep the
            // progress on real rows.
            const int observador = notas.addObserver([&notas, &impressas](db::Query::Event e) {
                if (e == db::Query::Event::Scrolled && !notas.eof()) impressas.set(notas.recNo());
            });
            // Declared after impressas, so it is destroyed first and the observer is gone before
            // the progress object it refers to.
            const auto solta = qScopeGuard([&notas, observador] { notas.removeObserver(observador); });
            // Takes the services in place before the swap as its inner ones. scope is declared
            // after it and therefore restores the old services before fileTarget is destroyed.
            FileTargetServices fileTarget(ui::services());
            std::optional<ServicesScope> scope;
            if (toFiles) scope.emplace(&fileTarget);
            exporta(form.view());
        }
        // Runs once the export has returned, leaving no rows under key 1 for a later print to pick
        // up.
        writeSelection(database, {});

        // Cells outside the form are only dropped; any other printer error
        // means the pages did not reach their device.
        int status = 0;
        // Every message is printed, but only the others raise the status: one "Erro #09" message
        // alone still ends in 0, and together with a different error the result is 1.
        for (const QString& m : printerErrors) {
            err << "zanto-host mirror: " << m << "\n";
            if (!m.startsWith(QLatin1String("Erro #09"))) status = 1;
        }
        // A file is listed only when this run wrote it: an old file of that
        // name is not a result.
        const struct {
            const char* option;
            const QString& path;
            text::FileMark& mark;
        } files[] = {{"--text", options->textFile, textMark}, {"--pdf", options->pdfFile, pdfMark}};
        for (const auto& f : files) {
            // An empty path means the option was not given, so nothing was expected from it.
            if (f.path.isEmpty()) continue;
            if (f.mark.written()) {
                out << f.path << "\n";
            } else {
                err << "zanto-host mirror: "
                    << hostmsg::text(hostmsg::Msg::MirrorFileNotWritten,
                                     {QString::fromLatin1(f.option), f.path})
                    << "\n";
                // The loop goes on, so a PDF that was written is still listed when the text file
                // was not.
                status = 1;
            }
        }
        return status;
    } catch (const std::exception& e) {
        err << "zanto-host mirror: " << QString::fromUtf8(e.what()) << "\n";
        return 1;
    }
}

int runMirrorWindow(db::Session& session, const zanto::MirrorExports& exports, QWidget* parent) {
    db::Database database(QStringLiteral("ZANTO_HOST_ESPELHO"));
    database.attach(session.handle());
    MirrorWindow form(database, exports, parent);
    // The list is filled before exec because exec blocks until the window closes. The form is
    // declared after database, which it holds by reference, and so is destroyed before it.
    form.carregaNotas();
    form.exec();
    return 0;
}
