// zanto-host mirror: prints chosen invoices in one of the five layouts the way
// the host's window does (selection in ZANTO.CLAUSULA_IN, prepared window,
// the module's export), to a text grid, a PDF, the preview or a printer.
// zanto-host gui reaches the same window through runMirrorWindow.
#include "hostmirror/MirrorCommand.h"
#include "hostmirror/MirrorWindow.h"

#include "db/Database.h"
#include "db/Query.h"
#include "db/Session.h"
#include "text/Progress.h"
#include "ui/Services.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QTextStream>

#include <exception>
#include <optional>

namespace {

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
    return QStringLiteral(
        "uso: zanto-host mirror --db PASTA --layout morvane|bremoza|quintavell|pelor|dravolin "
        "--invoices N,N,... [--text ARQUIVO] [--pdf ARQUIVO] [--preview] [--numero-controle N]");
}

// Parses the words after "mirror"; an error text when they are wrong.
std::optional<MirrorOptions> parse(const QStringList& args, QString& error) {
    MirrorOptions o;
    bool hasInvoices = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        auto value = [&]() -> std::optional<QString> {
            if (i + 1 >= args.size() || args[i + 1].startsWith(QLatin1String("--"))) {
                error = QStringLiteral("falta o valor de %1").arg(a);
                return std::nullopt;
            }
            return args[++i];
        };
        if (a == QLatin1String("--preview")) {
            o.preview = true;
            continue;
        }
        const std::optional<QString> v = value();
        if (!v) return std::nullopt;
        if (a == QLatin1String("--db")) {
            o.database = *v;
        } else if (a == QLatin1String("--layout")) {
            o.layout = v->toLower();
        } else if (a == QLatin1String("--invoices")) {
            hasInvoices = true;
            for (const QString& part : v->split(u',', Qt::SkipEmptyParts)) {
                bool ok = false;
                const qint64 n = part.trimmed().toLongLong(&ok);
                if (!ok || n <= 0) {
                    error = QStringLiteral("número de nota inválido: \"%1\"").arg(part);
                    return std::nullopt;
                }
                o.invoices << n;
            }
        } else if (a == QLatin1String("--text")) {
            o.textFile = *v;
        } else if (a == QLatin1String("--pdf")) {
            o.pdfFile = *v;
        } else if (a == QLatin1String("--numero-controle")) {
            bool ok = false;
            o.numeroControle = v->toDouble(&ok);
            if (!ok) {
                error = QStringLiteral("número de controle inválido: \"%1\"").arg(*v);
                return std::nullopt;
            }
        } else {
            error = QStringLiteral("opção desconhecida: %1").arg(a);
            return std::nullopt;
        }
    }
    if (o.database.isEmpty())
        error = QStringLiteral("falta --db");
    else if (o.layout.isEmpty())
        error = QStringLiteral("falta --layout");
    else if (!hasInvoices || o.invoices.isEmpty())
        error = QStringLiteral("falta --invoices");
    if (!error.isEmpty()) return std::nullopt;
    return o;
}

// With files as the target the host's print dialog is already answered: the
// files are what was chosen. Everything else goes to the services in place.
class FileTargetServices : public ui::Services {
public:
    explicit FileTargetServices(ui::Services& inner)
        : inner_(inner) {}
    ui::Button message(const ui::MessageRequest& r) override { return inner_.message(r); }
    bool printDialog(QPrinter&, QWidget*) override { return true; }
    QString saveFileName(const ui::SaveRequest& r) override { return inner_.saveFileName(r); }
    void setClipboardText(const QString& t) override { inner_.setClipboardText(t); }
    QString clipboardText() override { return inner_.clipboardText(); }
    void beep() override { inner_.beep(); }
    void busy(bool on) override { inner_.busy(on); }

private:
    ui::Services& inner_;
};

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
    db::Query limpa(database);
    limpa.sql().add(QStringLiteral("DELETE FROM ZANTO.CLAUSULA_IN WHERE CHAVE = 1"));
    limpa.execSQL();
    db::Query grava(database);
    grava.sql().add(QStringLiteral("INSERT INTO ZANTO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, :NUMERO)"));
    for (qint64 n : invoices) {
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
        q.close();
        q.paramByName(QStringLiteral("SEQ")).setAsFloat(double(n));
        q.open();
        if (q[QStringLiteral("N")].asInteger() == 0) missing << n;
    }
    return missing;
}

} // namespace

int runMirrorCommand(const QStringList& args, const zanto::MirrorExports& exports, QTextStream& out,
                     QTextStream& err) {
    QString error;
    const std::optional<MirrorOptions> options = parse(args, error);
    if (!options) {
        err << "zanto-host mirror: " << error << "\n" << usage() << "\n";
        return 2;
    }
    const ExImpressaoNotaEspelhoFn exporta = exports.byLayout(options->layout);
    if (!exporta) {
        err << "zanto-host mirror: modelo desconhecido ou ausente no módulo: " << options->layout << "\n"
            << usage() << "\n";
        return 2;
    }
    if (!exports.openSession) {
        err << "zanto-host mirror: nenhuma sessão do host disponível\n";
        return 1;
    }
    try {
        db::Session& session = exports.openSession(options->database);
        db::Database database(QStringLiteral("ZANTO_HOST_ESPELHO"));
        database.attach(session.handle());

        const QList<qint64> missing = missingInvoices(database, options->invoices);
        if (!missing.isEmpty()) {
            QStringList numbers;
            for (qint64 n : missing)
                numbers << QString::number(n);
            err << "zanto-host mirror: nota(s) inexistente(s): " << numbers.join(QStringLiteral(", "))
                << "\n";
            return 1;
        }

        TF_Espelho_Nota_Saida form(database);
        form.NumeroControle = options->numeroControle;
        form.RDprint.OpcoesPreview.Preview = options->preview;
        const bool toFiles = !options->textFile.isEmpty() || !options->pdfFile.isEmpty();
        if (toFiles) {
            form.RDprint.setPrinter(nullptr);
            form.RDprint.setTextGridFile(options->textFile);
            form.RDprint.setPdfFile(options->pdfFile);
        }
        QStringList printerErrors;
        form.RDprint.OnErro = [&printerErrors](const QString& m) { printerErrors << m; };

        writeSelection(database, options->invoices);
        form.preparaImpressao();
        {
            // Invoices begun, as the layout moves through the chosen ones.
            text::Progress impressas(QStringLiteral("espelho"), QStringLiteral("notas"), 10);
            db::Query& notas = form.Q_Imprime_Nota;
            const int observador = notas.addObserver([&notas, &impressas](db::Query::Event e) {
                if (e == db::Query::Event::Scrolled && !notas.eof()) impressas.set(notas.recNo());
            });
            const auto solta = qScopeGuard([&notas, observador] { notas.removeObserver(observador); });
            FileTargetServices fileTarget(ui::services());
            std::optional<ServicesScope> scope;
            if (toFiles) scope.emplace(&fileTarget);
            exporta(&form);
        }
        writeSelection(database, {});

        // Cells outside the form are only dropped; any other printer error
        // means the pages did not reach their device.
        int status = 0;
        for (const QString& m : printerErrors) {
            err << "zanto-host mirror: " << m << "\n";
            if (!m.startsWith(QLatin1String("Erro #09"))) status = 1;
        }
        for (const QString& file : {options->textFile, options->pdfFile}) {
            if (file.isEmpty()) continue;
            if (QFileInfo(file).exists())
                out << file << "\n";
            else {
                err << "zanto-host mirror: o arquivo não foi gravado: " << file << "\n";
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
    form.carregaNotas();
    form.exec();
    return 0;
}
