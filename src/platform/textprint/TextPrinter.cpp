// The text printer component: refusals and position checks as the original
// reported them, the page store, and the hand-over to a device on Fechar.
#include "textprint/TextPrinter.h"

#include "textprint/PreviewWindow.h"
#include "ui/Batch.h"
#include "ui/Messages.h"

#include <QPrinter>
#include <QPrinterInfo>

#include <exception>

namespace textprint {

// Collects a report in memory and delivers it when it is closed. Abrir copies the settings into a
// new document with one page, Imp and ImpF both add cells to the last page through coloca, and
// NovaPagina appends another. Fechar closes the report, lets entrega choose between preview, files
// and printer, and then emits fechado. Calls made out of order are reported through erro and
// change nothing. The pages stay readable after Fechar until the next Abrir replaces them.
TextPrinter::TextPrinter(QObject* parent)
    : QObject(parent) {}

TextPrinter::~TextPrinter() = default;

bool TextPrinter::aberto() const {
    return aberto_;
}
int TextPrinter::paginaAtual() const {
    return aberto_ ? static_cast<int>(documento_.paginas.size()) : 0;
}
void TextPrinter::setPrinter(QPrinter* printer) {
    // Only the pointer is kept, so the printer must still exist when Fechar runs. It stays in use
    // for later reports until it is replaced.
    printer_ = printer;
}
void TextPrinter::setTextGridFile(const QString& path) {
    textGridFile_ = path;
}
void TextPrinter::setPdfFile(const QString& path) {
    pdfFile_ = path;
}
void TextPrinter::setSomenteMemoria(bool somenteMemoria) {
    somenteMemoria_ = somenteMemoria;
}
const Document& TextPrinter::ultimoDocumento() const {
    return documento_;
}

void TextPrinter::erro(const QString& mensagem) {
    if (OnErro)
        OnErro(mensagem);
    else
        ui::message(ui::MessageKind::Error, mensagem);
}

void TextPrinter::Abrir() {
    if (aberto_) {
        erro(QStringLiteral("Erro #01 - (ABRIR) Relatório já foi aberto..."));
        return;
    }
    // The settings are copied, so changing the public fields while a report is open affects only
    // the next one.
    Geometry g;
    g.linhas = TamanhoQteLinhas;
    g.colunas = TamanhoQteColunas;
    g.lpp = TamanhoQteLPP > 0 ? TamanhoQteLPP : 6;
    g.pitch = FonteTamanhoPadrao;
    g.orientacao = Orientacao;
    g.fonte = FonteGrafica;
    g.reduzParaCaber = ReduzParaCaber;
    g.acentuacao = Acentuacao;
    g.copias = NumerodeCopias;
    g.corLetra = OpcoesPreview.CorLetraPreview;
    // Starting with one page is what makes the last() call in coloca valid from the first Imp on.
    documento_ = Document{g, {Page{}}};
    previewAoFechar_ = OpcoesPreview.Preview;
    aberto_ = true;
}

void TextPrinter::Imp(int linha, int coluna, const QString& texto, quint32 cor) {
    coloca(linha, coluna, texto, 0, cor);
}

void TextPrinter::ImpF(int linha, int coluna, const QString& texto, int estilo, quint32 cor) {
    coloca(linha, coluna, texto, estilo, cor);
}

void TextPrinter::coloca(int linha, int coluna, const QString& texto, int estilo, quint32 cor) {
    if (!aberto_) {
        erro(QStringLiteral("Erro #06 - (IMP/IMPF) Relatório não foi aberto..."));
        return;
    }
    // The line limit is fixed at 999, not the form's line count, so text below the form is
    // accepted and makes the page longer. Only the starting column is checked; the text itself may
    // run past the last column.
    if (linha < 1 || linha >= 1000 || coluna < 1 || coluna > documento_.geometria.colunas) {
        // reported to the error event only, never in a box
        if (OnErro)
            OnErro(
                QStringLiteral("Erro #09 - (POSIÇÃO INVÁLIDA) Linha %1, Coluna %2").arg(linha).arg(coluna));
        return;
    }
    QColor color;
    // The lowest byte is red, so 0x000000FF is pure red. For SemCor the colour stays invalid and
    // the devices use the document's letter colour.
    if (cor != SemCor) color = QColor(cor & 0xFF, (cor >> 8) & 0xFF, (cor >> 16) & 0xFF); // 0x00BBGGRR
    documento_.paginas.last().celulas.push_back(Cell{linha, coluna, texto, estilo, color});
}

void TextPrinter::NovaPagina() {
    if (!aberto_) {
        erro(QStringLiteral("Erro #04 - (NOVA PÁGINA) Relatório não foi aberto..."));
        return;
    }
    documento_.paginas.push_back(Page{});
}

void TextPrinter::Fechar() {
    if (!aberto_) {
        erro(QStringLiteral("Erro #02 - (FECHAR) Relatório não foi aberto..."));
        return;
    }
    // Cleared before delivery, so the component can be opened again even when the device fails.
    aberto_ = false;
    // Fechar also runs on the error path of a print run: a failing device is
    // reported, never thrown over the error being handled
    try {
        entrega();
    } catch (const std::exception& e) {
        erro(QString::fromUtf8(e.what()));
    }
    // Reached after a reported device failure too, so listeners cannot take it as proof of
    // success.
    emit fechado();
}

bool TextPrinter::entregaEmArquivos() {
    // Each file on its own: one that fails is reported and the other is still written.
    const auto grava = [this](const QString& path, void (*device)(const Document&, const QString&)) {
        if (path.isEmpty()) return;
        try {
            device(documento_, path);
        } catch (const std::exception& e) {
            erro(QString::fromUtf8(e.what()));
        }
    };
    grava(textGridFile_, writeTextGrid);
    grava(pdfFile_, writePdf);
    // Tells whether a file was configured, not whether it was written: after a failed write
    // entrega still does not turn to the default printer.
    return !textGridFile_.isEmpty() || !pdfFile_.isEmpty();
}

void TextPrinter::entrega() {
    if (somenteMemoria_) return;
    if (previewAoFechar_) {
        if (!ui::isBatch()) {
            // the host window owning the printer is the preview's parent
            PreviewWindow preview(documento_, qobject_cast<QWidget*>(parent()));
            preview.exec();
            // A preview shown on screen replaces the other targets: the configured files and
            // printer are not used.
            return;
        }
        if (!entregaEmArquivos())
            erro(QStringLiteral("Pré-visualização sem tela: nenhum arquivo de destino foi configurado para o "
                                "relatório."));
        return;
    }
    bool entregue = entregaEmArquivos();
    // The chosen printer is used in addition to the files, not instead of them.
    if (printer_) {
        printDocument(documento_, *printer_);
        entregue = true;
    }
    if (entregue) return;
    QPrinterInfo info =
        Impressora.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(Impressora);
    // A configured name the system does not know gives a null info, so the default printer takes
    // its place.
    if (info.isNull()) info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        erro(QStringLiteral("Nenhuma impressora disponível: o relatório não foi impresso."));
        return;
    }
    QPrinter printer(info);
    printDocument(documento_, printer);
}

} // namespace textprint
