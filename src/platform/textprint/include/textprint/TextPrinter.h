// The character-grid page printer of the invoice-mirror window: a report is
// opened, text is placed at (line, column) cells page by page, and closing it
// hands the pages to the preview window, a printer, a PDF file or a text grid.
#pragma once

#include <QColor>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QVector>

#include <functional>

class QPrinter;

namespace textprint {

// Style bits of ImpF. A style without a pitch bit prints at the default pitch.
enum Estilo : int {
    Negrito = 1,
    Italico = 2,
    Sublinhado = 4,
    Expandido = 8,
    Normal10 = 16,
    Comprimir12 = 32,
    Comprimir17 = 64,
    Comprimir20 = 128,
    Comprimir15 = 256,
};

// Default pitch of the page (characters per inch): 5, 10, 12, 15, 17, 20.
enum class Pitch { S05cpp, S10cpp, S12cpp, S15cpp, S17cpp, S20cpp };

enum class TipoOrientacao { poPortrait, poLandscape };

// What happens to accented letters on output: replaced by plain letters, or kept.
enum class TipoAcentuacao { Transliterate, Normal };

// The colour value meaning "none": the preview's letter colour is used.
constexpr quint32 SemCor = 0x1FFFFFFF;

double charsPerInch(Pitch pitch);

// Advance of one character of a cell in characters per inch: the style's pitch
// bit, else the default pitch; halved when expanded.
double charsPerInch(int estilo, Pitch padrao);

// Accented letters to plain ones (ç -> c, Ã -> A, º -> o ...); same length.
QString translitera(const QString& texto);

struct Cell {
    int linha = 1;
    int coluna = 1;
    QString texto;
    int estilo = 0;
    QColor cor; // invalid: the document's letter colour
};

struct Page {
    QVector<Cell> celulas;
    int ultimaLinha() const; // lowest line holding a cell, 0 when empty
};

// The printer settings at Abrir time: they shape every device's output.
struct Geometry {
    int linhas = 72;
    int colunas = 170;
    int lpp = 6;
    Pitch pitch = Pitch::S20cpp;
    TipoOrientacao orientacao = TipoOrientacao::poPortrait;
    QString fonte = QStringLiteral("Courier New");
    bool reduzParaCaber = true;
    TipoAcentuacao acentuacao = TipoAcentuacao::Transliterate;
    int copias = 1;
    QColor corLetra = Qt::black;
};

struct Document {
    Geometry geometria;
    QVector<Page> paginas;

    // Lines of a page: the form's line count, or more when text went below it.
    int linhasDaPagina(int indice) const;
    // Size of a page in inches: columns at the default pitch by lines at lpp.
    QSizeF tamanhoPolegadas(int indice) const;
    // A cell's text as the devices print it (accents per the setting).
    QString textoImpresso(const Cell& cell) const;
};

// Devices.
QString renderTextGrid(const Document& doc);
void writeTextGrid(const Document& doc, const QString& path); // throws std::runtime_error
void writePdf(const Document& doc, const QString& path);      // throws std::runtime_error
void printDocument(const Document& doc, QPrinter& printer);   // throws std::runtime_error

class TextPrinter : public QObject {
    Q_OBJECT
public:
    explicit TextPrinter(QObject* parent = nullptr);
    ~TextPrinter() override;

    // Settings the layouts set before Abrir.
    int TamanhoQteLinhas = 72;
    int TamanhoQteColunas = 170;
    int TamanhoQteLPP = 6;
    Pitch FonteTamanhoPadrao = Pitch::S20cpp;
    struct {
        bool Preview = false;
        QColor CorLetraPreview = Qt::black;
    } OpcoesPreview;

    // Design-time settings.
    TipoOrientacao Orientacao = TipoOrientacao::poPortrait;
    QString FonteGrafica = QStringLiteral("Courier New");
    bool ReduzParaCaber = true;
    TipoAcentuacao Acentuacao = TipoAcentuacao::Transliterate;
    int NumerodeCopias = 1;
    QString Impressora;
    bool UsaGerenciadorImpr = true;

    // The error event; without it errors go to an error box.
    std::function<void(const QString&)> OnErro;

    void Abrir();
    void Imp(int linha, int coluna, const QString& texto, quint32 cor = SemCor);
    void ImpF(int linha, int coluna, const QString& texto, int estilo, quint32 cor = SemCor);
    void NovaPagina();
    void Fechar();

    bool aberto() const;
    int paginaAtual() const; // 1-based; 0 when closed

    // Where Fechar sends the pages when the preview is off (and, without a
    // screen, where the preview is written): the printer the host chose in its
    // print dialog and/or files. None of them set: the system's default
    // printer, or an error message when there is none.
    void setPrinter(QPrinter* printer);
    void setTextGridFile(const QString& path);
    void setPdfFile(const QString& path);
    // Without a screen the preview is written to the files instead; with no
    // file either, an error message says so.
    // Keeps the pages in ultimoDocumento() only (hosts that render them
    // themselves, tests of the layouts).
    void setSomenteMemoria(bool somenteMemoria);

    const Document& ultimoDocumento() const;

signals:
    // After Fechar has handed the pages to their device.
    void fechado();

private:
    void erro(const QString& mensagem);
    void coloca(int linha, int coluna, const QString& texto, int estilo, quint32 cor);
    void entrega();
    bool entregaEmArquivos(); // false when no file is configured

    bool aberto_ = false;
    bool previewAoFechar_ = false;
    Document documento_;
    QPrinter* printer_ = nullptr;
    QString textGridFile_;
    QString pdfFile_;
    bool somenteMemoria_ = false;
};

} // namespace textprint
