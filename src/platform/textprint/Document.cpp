// The page store: pitches, page sizes and the text as devices print it.
#include "textprint/TextPrinter.h"

#include <QHash>

#include <algorithm>

namespace textprint {

// Turns the stored cells and the page geometry into the measures and text the output devices
// share: character pitch, page height, page size in inches and printable text. A cell's pitch
// starts from the page's default and is then changed by its style bits, while the page size uses
// the default pitch alone, so condensed or expanded cells do not alter the paper. The functions
// work on copies or read only, leaving the document unchanged.
double charsPerInch(Pitch pitch) {
    switch (pitch) {
    case Pitch::S05cpp:
        return 5;
    case Pitch::S10cpp:
        return 10;
    case Pitch::S12cpp:
        return 12;
    case Pitch::S15cpp:
        return 15;
    case Pitch::S17cpp:
        return 17;
    case Pitch::S20cpp:
        return 20;
    }
    return 10;
}

double charsPerInch(int estilo, Pitch padrao) {
    double cpi = charsPerInch(padrao);
    // one pitch bit decides; the widest one wins when several are set
    if (estilo & Normal10)
        cpi = 10;
    else if (estilo & Comprimir12)
        cpi = 12;
    else if (estilo & Comprimir15)
        cpi = 15;
    else if (estilo & Comprimir17)
        cpi = 17;
    else if (estilo & Comprimir20)
        cpi = 20;
    // Expanding halves whichever pitch was chosen above, the default included: 17 per inch becomes
    // 8.5, so each character takes twice the width.
    return (estilo & Expandido) ? cpi / 2 : cpi;
}

QString translitera(const QString& texto) {
    // Looked up first because canonical decomposition gives these characters no plain ASCII
    // letter. Every replacement is a single character, which keeps the columns aligned.
    static const QHash<QChar, QChar> especiais = {
        {QChar(0x00BA), 'o'},  {QChar(0x00AA), 'a'},  {QChar(0x00B0), 'o'}, {QChar(0x00C6), 'A'},
        {QChar(0x00E6), 'a'},  {QChar(0x00D8), 'O'},  {QChar(0x00F8), 'o'}, {QChar(0x00DF), 's'},
        {QChar(0x0110), 'D'},  {QChar(0x0111), 'd'},  {QChar(0x0141), 'L'}, {QChar(0x0142), 'l'},
        {QChar(0x00D0), 'D'},  {QChar(0x00F0), 'd'},  {QChar(0x201C), '"'}, {QChar(0x201D), '"'},
        {QChar(0x2018), '\''}, {QChar(0x2019), '\''}, {QChar(0x2013), '-'}, {QChar(0x2014), '-'},
        {QChar(0x00A0), ' '},  {QChar(0x00B4), '\''}, {QChar(0x00A8), '"'},
    };
    QString out = texto;
    for (QChar& c : out) {
        if (c.unicode() < 128) continue;
        if (const auto it = especiais.constFind(c); it != especiais.constEnd()) {
            c = *it;
            continue;
        }
        // Splits a letter from its marks: Ã becomes A plus a tilde, and the A is kept. A character
        // without an ASCII base stays as it is.
        const QString decomposed = QString(c).normalized(QString::NormalizationForm_D);
        if (decomposed.size() > 1 && decomposed[0].unicode() < 128) c = decomposed[0];
    }
    return out;
}

int Page::ultimaLinha() const {
    int linha = 0;
    for (const Cell& c : celulas)
        linha = std::max(linha, c.linha);
    return linha;
}

int Document::linhasDaPagina(int indice) const {
    const int abaixo = indice >= 0 && indice < paginas.size() ? paginas[indice].ultimaLinha() : 0;
    return std::max(geometria.linhas, abaixo);
}

QSizeF Document::tamanhoPolegadas(int indice) const {
    // 170 columns at 20 per inch and 72 lines at 6 per inch give 8.5 by 12 inches.
    return {geometria.colunas / charsPerInch(geometria.pitch),
            linhasDaPagina(indice) / double(std::max(1, geometria.lpp))};
}

QString Document::textoImpresso(const Cell& cell) const {
    QString texto = cell.texto;
    // control characters (line breaks inside a text) take a cell as a blank
    for (QChar& c : texto)
        if (c.unicode() < 32 || c.unicode() == 127) c = QLatin1Char(' ');
    return geometria.acentuacao == TipoAcentuacao::Transliterate ? translitera(texto) : texto;
}

} // namespace textprint
