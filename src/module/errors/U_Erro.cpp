// The application exception handler: raw errors become the host database's
// user messages; accounting-posting errors list the recorded inconsistencies.
#include "errors/U_Erro.h"

#include "ErroImagens.h"
#include "db/Query.h"
#include "errors/U_ProcessarContabilizacaoInconsistencia.h"
#include "ui/Batch.h"
#include "ui/DataGrid.h"
#include "ui/Dialogs.h"
#include "ui/Guarded.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>

#include <cstdio>
#include <memory>

TF_Erro* F_Erro = nullptr;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Lines as the memo holds them: any line break ends a line, and a break at
// the very end opens no further line.
QStringList linhasDoTexto(const QString& texto) {
    if (texto.isEmpty()) return {};
    // The pair comes first in the pattern, so CR LF counts as one break and not two.
    // "a\r\n\r\nb\r\n" splits into a, empty, b, empty; the last empty piece is then dropped and
    // the blank line in the middle stays.
    static const QRegularExpression quebra(QStringLiteral("\r\n|\r|\n"));
    QStringList linhas = texto.split(quebra);
    if (linhas.last().isEmpty()) linhas.removeLast();
    return linhas;
}

// Runs one PL/SQL block without parameters on a query of its own. A database error leaves as an
// exception, which caminhoContabil relies on for its order of steps.
void executaBloco(const QString& bloco) {
    db::Query query(QStringLiteral("Data_Base"));
    query.sql().add(bloco);
    query.execSQL();
}

} // namespace

TF_Erro::TF_Erro(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("F_Erro"));
    setWindowTitle(QStringLiteral("Mensagem"));
    setFixedSize(479, 208);
    QPalette branco = palette();
    branco.setColor(QPalette::Window, Qt::white);
    branco.setColor(QPalette::Base, Qt::white);
    setPalette(branco);
    setAutoFillBackground(true);

    // Created first, so it lies beneath the icon, memo and button, which are its siblings. The
    // dialog is the parent of them all and deletes them.
    Image_Fundo = new QLabel(this);
    Image_Fundo->setObjectName(QStringLiteral("Image_Fundo"));
    Image_Fundo->setGeometry(0, 0, 479, 208);
    Image_Fundo->setPixmap(ErroFundo(QSize(479, 208)));

    Image_Icone = new QLabel(this);
    Image_Icone->setObjectName(QStringLiteral("Image_Icone"));
    Image_Icone->setGeometry(12, 14, 48, 48);
    Image_Icone->setPixmap(ErroIcone(48));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(84, 14, 381, 146);
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    // Replaces the memo's own context menu with PopupMenu1, through the connection at the end of
    // this constructor.
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);

    SpeedButton1 = new QPushButton(QStringLiteral("&OK"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(385, 170, 80, 26);
    SpeedButton1->setDefault(true);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Copiarinformaestcnicas1 = PopupMenu1->addAction(QStringLiteral("Copiar informações técnicas"));
    Copiarinformaestcnicas1->setObjectName(QStringLiteral("Copiarinformaestcnicas1"));
    Fechar1 = PopupMenu1->addAction(QStringLiteral("Fechar"));
    Fechar1->setObjectName(QStringLiteral("Fechar1"));
    // Qt tells the main Return key from the keypad's Enter, so both are listed.
    Fechar1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    // The shortcut works wherever the focus is in the window, as the menu's did.
    addAction(Fechar1);

    connect(SpeedButton1, &QPushButton::clicked, this, ui::guarded([this] { SpeedButton1Click(); }));
    connect(Fechar1, &QAction::triggered, this, ui::guarded([this] { SpeedButton1Click(); }));
    connect(Copiarinformaestcnicas1, &QAction::triggered, this,
            ui::guarded([this] { Copiarinformaestcnicas1Click(); }));
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(Memo1->mapToGlobal(at)); });
}

void TF_Erro::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centres on the area left free by task bars. With 1920 x 1080 available from 0,0 the centres
    // are (959, 539) and (239, 103), so the window goes to (720, 436).
    if (QScreen* tela = screen()) move(tela->availableGeometry().center() - rect().center());
}

void TF_Erro::SpeedButton1Click() {
    accept();
}

QString TF_Erro::textoMemo() const {
    QString texto;
    for (const QString& linha : linhasDoTexto(Memo1->toPlainText()))
        texto += linha + kCrLf;
    return texto;
}

void TF_Erro::Copiarinformaestcnicas1Click() {
    // textoMemo already ends in CR LF and the loop adds another, then the empty entry adds one
    // more: two blank lines part the message from the technical heading.
    const QStringList lista = {QStringLiteral("****** Mensagem Exibida ******"), textoMemo(), QString(),
                               QStringLiteral("****** Mensagem Técnica ******"), sMensagemTecnica};
    QString texto;
    for (const QString& linha : lista)
        texto += linha + kCrLf;
    ui::setClipboardText(texto);
}

// The marker may stand anywhere in the text but must match in case. Exceptions raised while
// handling the error go on to the caller.
void TF_Erro::Translate(QObject*, const std::exception& E) {
    const QString mensagem = QString::fromUtf8(E.what());
    if (mensagem.contains(QLatin1String(kMarcadorContabil), Qt::CaseSensitive))
        caminhoContabil();
    else
        caminhoComum(mensagem);
}

// Three steps in a fixed order: the host records the inconsistencies, the window lists them, the
// host clears them. The listing must come before the clearing, which deletes the rows it reads.
void TF_Erro::caminhoContabil() {
    executaBloco(QStringLiteral("BEGIN") +
                 QStringLiteral("  ZANTO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;") +
                 QStringLiteral("END;"));
    // Holds a failure of the listing until the clearing block has run; it is rethrown at the very
    // end. If the clearing block throws as well, its exception is the one that leaves.
    std::exception_ptr falha;
    std::unique_ptr<TF_ProcessarContabilizacaoInconsistencia> form;
    try {
        form = std::make_unique<TF_ProcessarContabilizacaoInconsistencia>();
        F_ProcessarContabilizacaoInconsistencia = form.get();
        form->Q_Inconsistencia.close();
        form->Q_Inconsistencia.open();
        // With no rows recorded nothing is shown or written, and the method goes straight to the
        // clearing.
        if (!form->Q_Inconsistencia.isEmpty()) {
            if (ui::isBatch()) {
                std::fprintf(stderr, "%s:\n", qUtf8Printable(form->windowTitle()));
                for (const QString& linha : form->linhas())
                    std::fprintf(stderr, "%s\n", qUtf8Printable(linha));
            } else {
                form->cxGrid1->resizeColumnsToContents();
                form->exec();
            }
        }
    } catch (...) {
        falha = std::current_exception();
    }
    // The host's inconsistency state is cleared whatever happened above.
    F_ProcessarContabilizacaoInconsistencia = nullptr;
    // The global pointer is nulled just before this, so it never points at a destroyed form. The
    // form and its query are gone before the rows are deleted.
    form.reset();
    executaBloco(QStringLiteral("BEGIN") +
                 QStringLiteral("  ZANTO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;") +
                 QStringLiteral("  DELETE ZANTO_FIS.INCONSISTENCIA_CONTABILIZACAO;") +
                 QStringLiteral("END;"));
    if (falha) std::rethrow_exception(falha);
}

void TF_Erro::caminhoComum(const QString& mensagem) {
    // Kept before the database is asked, so the raw text is held even if the translation query
    // fails.
    sMensagemTecnica = mensagem;
    {
        // The inner block ends the query's life before exec(), so none stays open while the
        // message waits for the user. The raw text travels as a bound parameter, so quotes in it
        // cannot break the statement.
        db::Query query(QStringLiteral("Data_Base"));
        query.sql().add(QStringLiteral("select zanto.pkg_erro.mensagem_erro(:1) mensagem from dual"));
        query.paramByName(QStringLiteral("1")).setAsString(mensagem);
        query.open();
        Memo1->setPlainText(
            linhasDoTexto(query.fieldByName(QStringLiteral("mensagem")).asString()).join(QLatin1Char('\n')));
    }
    // A batch run has nobody to press OK: the message goes to the error stream and the modal loop
    // is never entered.
    if (ui::isBatch()) {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(windowTitle()), qUtf8Printable(Memo1->toPlainText()));
        return;
    }
    exec();
}
