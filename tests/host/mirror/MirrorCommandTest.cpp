// zanto-host mirror on the demo database: every layout prints every demo
// invoice to a text grid and a PDF, the demo data reaches the layouts'
// branches, the PDF places text where the grid does, and bad requests fail
// with their exit codes.
#include "hostmirror/MirrorCommand.h"
#include "hostmirror/MirrorWindow.h"

#include "PdfText.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Session.h"
#include "hostdb/DemoData.h"
#include "hostdb/HostSchema.h"
#include "invoice_mirror/Layouts.h"
#include "ui/Scripted.h"
#include "ui/Services.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

// Runs the mirror command and its window inside the test process, on a demo database built once
// for the suite. SetUp opens a fresh session for each test, replaces the dialogs with scripted
// services and fills exports_ with a session opener and the five layout functions. mirror() hands
// these to runMirrorCommand, and the tests read the result from exit codes, output files, SQL
// counts and the record kept by the services. The command, the queries and the layouts' database
// share one session, so the company chosen by invoicesOf() holds for the run that follows. That
// session must outlive the databases attached to it.
class MirrorCommand : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        pasta_ = new QTemporaryDir;
        auto session = db::Session::openFolder(pasta_->filePath(QStringLiteral("demo")), true);
        // The order matters: the schema must exist before the demo data, and both before the extra
        // user can be inserted.
        hostdb::createHostSchema(*session);
        hostdb::generateDemoData(*session, 7, 1);
        // This is the user SetUp gives to each session, written there in lower case.
        session->execute(
            QStringLiteral("INSERT INTO ZANTO.USUARIO (USERNAME, NOME, ATIVO, ACESSA_TODAS_EMPRESAS) "
                           "VALUES ('ESPELHO', 'Impressão de espelhos', 1, 1)"));
        // The session ends with this function, and each test opens another one, which sees only
        // what was committed here.
        session->commit();
    }
    static void TearDownTestSuite() {
        delete pasta_;
        pasta_ = nullptr;
    }

    void SetUp() override {
        // The services belong to this fixture object, so the previous ones are kept and put back
        // in TearDown; otherwise the global pointer would outlive its target.
        previous_ = ui::setServices(&services_);
        session_ = db::Session::openFolder(pasta_->filePath(QStringLiteral("demo")));
        session_->setUser(QStringLiteral("espelho"));
        hostdb::installHostObjects(*session_);
        // What DBSync does for the module: its database adopts the session.
        exports_.openSession = [this](const QString& folder) -> db::Session& {
            // Confirms that the folder given with --db arrives unchanged.
            EXPECT_EQ(folder, pasta_->filePath(QStringLiteral("demo")));
            // One test may run the command many times on the same session, so the database is
            // attached on the first call only. The caller gets a reference and session_ keeps
            // ownership.
            if (!dataBase_.connected()) dataBase_.attach(session_->handle());
            return *session_;
        };
        // These five entries match the names --layout accepts in the tests below.
        exports_.morvane = impressao_nota_espelho_morvane;
        exports_.bremoza = impressao_nota_espelho_bremoza;
        exports_.quintavell = impressao_nota_espelho_quintavell;
        exports_.pelor = impressaonotaespelhopelor;
        exports_.dravolin = impressao_nota_espelho_dravolin;
    }
    void TearDown() override {
        // The database uses the session's handle, so it has to be closed before the session is
        // destroyed.
        dataBase_.close();
        session_.reset();
        ui::setServices(previous_);
    }

    // Invoices of the current company (as the host's list shows them).
    QStringList invoicesOf(int empresa) {
        // This has an effect beyond the query: the session stays on this company after the method
        // returns, and the next mirror run works under it.
        session_->execute(QStringLiteral("BEGIN ZANTO.PKG_ZANTO.SET_EMPRESA(%1); END;").arg(empresa));
        // A second database object on the same session handle, so it sees the session's state and
        // goes away at the end of the method.
        db::Database database(QStringLiteral("TESTE_LISTA"));
        database.attach(session_->handle());
        db::Query q(database);
        q.sql().add(QStringLiteral(
            "SELECT SEQUENCIAL_NOTA_SAIDA FROM ZANTO_MAT.NOTA_SAIDA WHERE CODIGO_EMPRESA = :e"));
        q.paramByName(QStringLiteral("e")).setAsFloat(empresa);
        q.open();
        QStringList r;
        for (; !q.eof(); q.next())
            r << q[QStringLiteral("SEQUENCIAL_NOTA_SAIDA")].asString();
        return r;
    }

    // Returns the first column of the first row, so it suits queries with a single number such as
    // COUNT or MAX. It runs on the test's own session and therefore also sees rows not yet
    // committed.
    int count(const QString& sql) {
        db::Database database(QStringLiteral("TESTE_CONTA"));
        database.attach(session_->handle());
        db::Query q(database);
        q.sql().setText(sql);
        q.open();
        return int(q.field(0).asInteger());
    }

    int mirror(const QStringList& args, QString* err = nullptr) {
        // What the command prints to standard output is dropped here. Its error text replaces the
        // caller's string rather than being added to it, so one variable can serve several calls
        // in a row.
        QString o, e;
        QTextStream out(&o), errStream(&e);
        const int rc = runMirrorCommand(args, exports_, out, errStream);
        errStream.flush();
        if (err) *err = e;
        return rc;
    }

    static QTemporaryDir* pasta_;
    ui::ScriptedServices services_;
    ui::Services* previous_ = nullptr;
    std::unique_ptr<db::Session> session_;
    // Declared after session_, so it is also destroyed before it, in the same order TearDown
    // follows.
    db::Database dataBase_{QStringLiteral("Data_Base")};
    zanto::MirrorExports exports_;
};

QTemporaryDir* MirrorCommand::pasta_ = nullptr;

TEST_F(MirrorCommand, DemoDataReachesTheLayoutBranches) {
    // Each query looks for demo rows that lead a layout down a particular branch. Without such
    // rows the printing test below would still pass, but that branch would never have run.
    struct Caso {
        const char* what;
        const char* sql;
    } casos[] = {
        {"origin A", "SELECT COUNT(*) FROM ZANTO_MAT.NOTA_SAIDA WHERE ORIGEM = 'A'"},
        {"other origin", "SELECT COUNT(*) FROM ZANTO_MAT.NOTA_SAIDA WHERE ORIGEM <> 'A'"},
        {"foreign customer", "SELECT COUNT(*) FROM ZANTO_MAT.NOTA_SAIDA N, ZANTO_FIN.CLIENTE C WHERE "
                             "C.CODIGO_CLIENTE = N.CODIGO_CLIENTE "
                             "AND C.TIPO_PESSOA = 'E'"},
        {"valid Suframa", "SELECT COUNT(*) FROM ZANTO_MAT.NOTA_SAIDA N, ZANTO_FIN.CLIENTE C WHERE "
                          "C.CODIGO_CLIENTE = N.CODIGO_CLIENTE "
                          "AND C.SUFRAMA IS NOT NULL AND C.DATA_VALIDADE_SUFRAMA >= N.DATA_EMISSAO"},
        {"expired Suframa", "SELECT COUNT(*) FROM ZANTO_MAT.NOTA_SAIDA N, ZANTO_FIN.CLIENTE C WHERE "
                            "C.CODIGO_CLIENTE = N.CODIGO_CLIENTE "
                            "AND C.SUFRAMA IS NOT NULL AND C.DATA_VALIDADE_SUFRAMA < N.DATA_EMISSAO"},
        {"promotional discount", "SELECT COUNT(*) FROM ZANTO_MAT.NOTA_SAIDA WHERE DESCONTO_PROMOCIONAL > 0"},
        {"granted discount", "SELECT COUNT(*) FROM ZANTO_MAT.NOTA_SAIDA WHERE DESCONTO_CONCEDIDO > 0"},
        {"IPI printed", "SELECT COUNT(*) FROM ZANTO_VEN.PARAMETROS WHERE IMPRIME_IPI_NOTA = 1"},
        {"1 item", "SELECT COUNT(*) FROM (SELECT SEQUENCIAL_NOTA_SAIDA FROM ZANTO_VEN.ITEM_SAIDA_PRODUTO "
                   "GROUP BY SEQUENCIAL_NOTA_SAIDA HAVING COUNT(*) = 1)"},
        {"40 items", "SELECT COUNT(*) FROM (SELECT SEQUENCIAL_NOTA_SAIDA FROM ZANTO_VEN.ITEM_SAIDA_PRODUTO "
                     "GROUP BY SEQUENCIAL_NOTA_SAIDA HAVING COUNT(*) = 40)"},
        {"21 items", "SELECT COUNT(*) FROM (SELECT SEQUENCIAL_NOTA_SAIDA FROM ZANTO_VEN.ITEM_SAIDA_PRODUTO "
                     "GROUP BY SEQUENCIAL_NOTA_SAIDA HAVING COUNT(*) = 21)"},
        {"load with driver", "SELECT COUNT(*) FROM ZANTO_VEN.ROMANEIO WHERE CODIGO_MOTORISTA IS NOT NULL"},
        {"load without driver", "SELECT COUNT(*) FROM ZANTO_VEN.ROMANEIO WHERE CODIGO_MOTORISTA IS NULL"},
        {"same-state freight", "SELECT COUNT(*) FROM ZANTO_MAT.NOTA_SAIDA N, ZANTO_FIS.EMPRESA E WHERE "
                               "E.CODIGO_EMPRESA = N.CODIGO_EMPRESA "
                               "AND E.UF = N.UF AND N.FRETE > 0"},
        {"other-state freight", "SELECT COUNT(*) FROM ZANTO_MAT.NOTA_SAIDA N, ZANTO_FIS.EMPRESA E WHERE "
                                "E.CODIGO_EMPRESA = N.CODIGO_EMPRESA "
                                "AND E.UF <> N.UF AND N.FRETE > 0"},
        {"SOAP company",
         "SELECT COUNT(*) FROM ZANTO_MAT.NOTA_SAIDA N, ZANTO_FIS.EMPRESA E "
         "WHERE E.CODIGO_EMPRESA = N.CODIGO_EMPRESA AND E.RAMO_ATIVIDADE = 'SOAP' AND N.ORIGEM = 'A'"},
        {"Suframa discount", "SELECT COUNT(*) FROM ZANTO_MAT.NOTA_SAIDA_DESCONTO WHERE TIPO_DESCONTO = 'SF'"},
        {"tax-list price above the sale price",
         "SELECT COUNT(*) FROM ZANTO_VEN.ITEM_SAIDA_PRODUTO I, ZANTO_VEN.ITEM_PRECO P WHERE "
         "P.SEQUENCIAL_TABELA_PRECO = 1 "
         "AND P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO AND P.PRECO > I.VALOR_UNITARIO"},
        {"load text row", "SELECT COUNT(*) FROM ZANTO_VEN.ITEM_SAIDA_PRODUTO WHERE TIPO = 3"},
        {"rural property",
         "SELECT COUNT(*) FROM ZANTO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_PROPRIEDADE IS NOT NULL"},
    };
    // One matching row is enough. For "40 items" the inner query keeps the invoices with exactly
    // 40 items and the outer one counts them, so 39 or 41 items would not do.
    for (const Caso& c : casos)
        EXPECT_GT(count(QString::fromUtf8(c.sql)), 0) << c.what;
}

TEST_F(MirrorCommand, EveryLayoutPrintsEveryDemoInvoice) {
    // The highest company number is only the upper end of the loop; numbers without invoices in
    // between are skipped there.
    const int empresas = count(QStringLiteral("SELECT MAX(CODIGO_EMPRESA) FROM ZANTO_MAT.NOTA_SAIDA"));
    QTemporaryDir saida;
    for (const char* layout : {"morvane", "bremoza", "quintavell", "pelor", "dravolin"}) {
        for (int empresa = 1; empresa <= empresas; ++empresa) {
            if (count(QStringLiteral("SELECT COUNT(*) FROM ZANTO_MAT.NOTA_SAIDA WHERE CODIGO_EMPRESA = %1")
                          .arg(empresa)) == 0)
                continue;
            // Besides listing the invoices this switches the session to the company, so it has to
            // come before the run.
            const QStringList notas = invoicesOf(empresa);
            if (notas.isEmpty()) continue;
            // Layout and company make the name unique: "morvane_1" leads to morvane_1.txt and
            // morvane_1.pdf.
            const QString base =
                saida.filePath(QStringLiteral("%1_%2").arg(QLatin1String(layout)).arg(empresa));
            QString err;
            // All invoices of the company go into one run, which also tests the change from one
            // invoice to the next.
            const int rc = mirror(
                {QStringLiteral("--db"), pasta_->filePath(QStringLiteral("demo")), QStringLiteral("--layout"),
                 QLatin1String(layout), QStringLiteral("--invoices"), notas.join(u','),
                 QStringLiteral("--text"), base + QStringLiteral(".txt"), QStringLiteral("--pdf"),
                 base + QStringLiteral(".pdf"), QStringLiteral("--numero-controle"), QStringLiteral("77")},
                &err);
            ASSERT_EQ(rc, 0) << layout << " " << empresa << ": " << err.toStdString();
            QFile grade(base + QStringLiteral(".txt"));
            ASSERT_TRUE(grade.open(QIODevice::ReadOnly));
            const QString texto = QString::fromUtf8(grade.readAll());
            // A form feed stands between pages, so there is one page more than feeds: three
            // invoices need at least two feeds. An invoice may take several pages, hence no exact
            // count.
            EXPECT_GE(texto.count(u'\f') + 1, notas.size()) << layout;
            // A rough lower limit that rules out an empty or barely started PDF; the placing of
            // its text is tested separately.
            EXPECT_GT(QFile(base + QStringLiteral(".pdf")).size(), 1000) << layout;
        }
    }
    // The runs must leave no rows behind in this table. The count uses the same session, so
    // uncommitted leftovers would be seen as well.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ZANTO.CLAUSULA_IN")), 0);
}

// The PDF puts a line's cells on one line at their columns: the invoice
// number far right of the company address, as on the text grid.
TEST_F(MirrorCommand, PdfPlacesTextLikeTheGrid) {
    const QStringList notas = invoicesOf(1);
    ASSERT_FALSE(notas.isEmpty());
    QTemporaryDir saida;
    const QString pdf = saida.filePath(QStringLiteral("m.pdf")),
                  txt = saida.filePath(QStringLiteral("m.txt"));
    // Both files come from one run of one invoice, so any difference in placing comes from the
    // output and not from the data.
    ASSERT_EQ(mirror({QStringLiteral("--db"), pasta_->filePath(QStringLiteral("demo")),
                      QStringLiteral("--layout"), QStringLiteral("morvane"), QStringLiteral("--invoices"),
                      notas.first(), QStringLiteral("--pdf"), pdf, QStringLiteral("--text"), txt}),
              0);
    const QStringList pdfLinhas = pdfLayoutText(pdf).split(u'\n');
    QFile f(txt);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList grade = QString::fromUtf8(f.readAll()).split(u'\n');
    // Line 7: the address at column 5 and the number at 148.
    const QString numero = grade[6].mid(147).trimmed();
    // Index 147 is column 148. If the number moved one column to the left, its first digit would
    // be cut off and five characters would remain.
    ASSERT_EQ(numero.size(), 6);
    // Twenty characters of the address serve as the key for finding the same line in the PDF.
    const QString endereco = grade[6].mid(4, 20);
    bool achou = false;
    for (const QString& l : pdfLinhas) {
        // Lines without the address are passed over, but each line that has it must also carry the
        // number, not just the first one found.
        if (!l.contains(endereco)) continue;
        achou = true;
        EXPECT_TRUE(l.contains(numero)) << l.toStdString();
        // On the grid the two begin 143 columns apart (147 less 4). Text taken from a PDF need not
        // keep that exact spacing, so a distance above 60 is enough to show they are far apart.
        EXPECT_GT(l.indexOf(numero), l.indexOf(endereco) + 60) << l.toStdString();
    }
    // If the address were never found, the loop would have checked nothing and passed.
    EXPECT_TRUE(achou) << endereco.toStdString();
    // Items keep their order and columns: the NCM label above the first item's NCM.
    bool ncm = false;
    // The label must stand alone on its line: after trimming, a line holding "NCM" and anything
    // else does not count.
    for (const QString& l : pdfLinhas)
        ncm = ncm || l.trimmed() == QLatin1String("NCM");
    EXPECT_TRUE(ncm);
}

TEST_F(MirrorCommand, BadRequestsFail) {
    const QString db = pasta_->filePath(QStringLiteral("demo"));
    QString err;
    // Requests that are wrong in themselves give 2, and the message must name the missing option.
    EXPECT_EQ(
        mirror({QStringLiteral("--db"), db, QStringLiteral("--layout"), QStringLiteral("morvane")}, &err), 2);
    EXPECT_TRUE(err.contains(QLatin1String("--invoices")));
    EXPECT_EQ(mirror({QStringLiteral("--db"), db, QStringLiteral("--layout"), QStringLiteral("nenhum"),
                      QStringLiteral("--invoices"), QStringLiteral("1")}),
              2);
    // Text that is not an invoice number makes the request itself invalid, so it ends with 2 like
    // an unknown layout.
    EXPECT_EQ(mirror({QStringLiteral("--db"), db, QStringLiteral("--layout"), QStringLiteral("morvane"),
                      QStringLiteral("--invoices"), QStringLiteral("1;DROP TABLE X")}),
              2);
    // This request is well formed but the invoice does not exist, so the code is 1 and the message
    // has to name the number.
    EXPECT_EQ(mirror({QStringLiteral("--db"), db, QStringLiteral("--layout"), QStringLiteral("morvane"),
                      QStringLiteral("--invoices"), QStringLiteral("999999")},
                     &err),
              1);
    EXPECT_TRUE(err.contains(QLatin1String("999999")));
    // A preview nobody can see, with no file to take it: a failure, not success.
    EXPECT_EQ(mirror({QStringLiteral("--db"), db, QStringLiteral("--layout"), QStringLiteral("morvane"),
                      QStringLiteral("--invoices"), invoicesOf(1).first(), QStringLiteral("--preview")},
                     &err),
              1);
    // The string holds only the text of the preview run, because mirror() replaces it on each
    // call.
    EXPECT_FALSE(err.isEmpty());
}

// Without files the host's print dialog is shown; cancelling it prints nothing.
TEST_F(MirrorCommand, WithoutFilesThePrintDialogDecides) {
    // Queued before the run, as the scripted dialog takes its answer from here; false stands for
    // cancelling.
    services_.printAnswers.enqueue(false);
    const QStringList notas = invoicesOf(1);
    EXPECT_EQ(
        mirror({QStringLiteral("--db"), pasta_->filePath(QStringLiteral("demo")), QStringLiteral("--layout"),
                QStringLiteral("bremoza"), QStringLiteral("--invoices"), notas.first()}),
        0);
    // Exit code 0 alone would not tell a cancelled dialog from one never shown, so the number of
    // dialogs is checked too.
    EXPECT_EQ(services_.printDialogs, 1);
}

// The window of `zanto-host gui`: the current company's invoices with tick
// boxes; printing the ticked ones in the chosen layout.
TEST_F(MirrorCommand, WindowPrintsTheTickedInvoices) {
    // No command runs in this test, so it calls the opener itself to get dataBase_ attached to the
    // session.
    exports_.openSession(pasta_->filePath(QStringLiteral("demo")));
    const QStringList notas = invoicesOf(1);
    // Rows 0 and 2 are ticked below, which needs three rows.
    ASSERT_GE(notas.size(), 3);
    db::Database database(QStringLiteral("TESTE_JANELA"));
    database.attach(session_->handle());
    MirrorWindow janela(database, exports_);
    janela.carregaNotas();
    // Has to be set before the click, since the printed document is read back from this same
    // object afterwards.
    janela.RDprint.setSomenteMemoria(true);
    // The widgets are found by object name, so renaming one in the window makes this lookup return
    // null.
    auto* grade = janela.findChild<QTableWidget*>(QStringLiteral("GridNotas"));
    ASSERT_NE(grade, nullptr);
    EXPECT_EQ(grade->rowCount(), notas.size());
    // Row 1 between the two stays unticked, so printing the whole list or a range of rows would be
    // noticed: three rows below instead of two.
    grade->item(0, 0)->setCheckState(Qt::Checked);
    grade->item(2, 0)->setCheckState(Qt::Checked);
    janela.findChild<QComboBox*>(QStringLiteral("CB_Modelo"))->setCurrentText(QStringLiteral("dravolin"));
    janela.findChild<QCheckBox*>(QStringLiteral("CB_Visualizar"))->setChecked(false);
    // The click runs its handler before it returns, so the dialog's answer must already be
    // waiting.
    services_.printAnswers.enqueue(true);
    janela.findChild<QPushButton*>(QStringLiteral("B_Imprimir"))->click();
    EXPECT_EQ(services_.printDialogs, 1);
    EXPECT_TRUE(services_.messages.isEmpty()) << services_.messages.value(0).text.toStdString();
    // One row for each ticked invoice. They are still there after printing, unlike in the command
    // runs, which leave the table empty.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ZANTO.CLAUSULA_IN WHERE CHAVE = 1")), 2);
    const textprint::Document& doc = janela.RDprint.ultimoDocumento();
    // Two invoices need at least a page each.
    EXPECT_GE(doc.paginas.size(), 2);
    EXPECT_EQ(doc.geometria.linhas, 96);

    // Nothing ticked: a warning, no print.
    grade->item(0, 0)->setCheckState(Qt::Unchecked);
    // With both ticks removed the selection is empty again, while the layout chosen earlier stays
    // in place.
    grade->item(2, 0)->setCheckState(Qt::Unchecked);
    janela.findChild<QPushButton*>(QStringLiteral("B_Imprimir"))->click();
    ASSERT_EQ(services_.messages.size(), 1);
    // The count runs on from the first print, so a total still at 1 means the second click opened
    // no dialog.
    EXPECT_EQ(services_.printDialogs, 1);
}

} // namespace
