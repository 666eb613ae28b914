// The text grid device: each page as lines of characters, pages separated by
// a form feed line. The file is replaced only by a complete one.
#include "textprint/TextPrinter.h"

#include "text/SafeTarget.h"

namespace textprint {

QString renderTextGrid(const Document& doc) {
    QString out;
    for (int p = 0; p < doc.paginas.size(); ++p) {
        if (p > 0) out += QStringLiteral("\f\n");
        QVector<QString> linhas(doc.linhasDaPagina(p));
        for (const Cell& cell : doc.paginas[p].celulas) {
            if (cell.linha < 1 || cell.coluna < 1)
                continue; // the printer never stores these; a hand-made document might
            QString& linha = linhas[cell.linha - 1];
            const QString texto = doc.textoImpresso(cell);
            const qsizetype inicio = cell.coluna - 1;
            if (linha.size() < inicio + texto.size())
                linha = linha.leftJustified(inicio + texto.size(), QLatin1Char(' '));
            linha.replace(inicio, texto.size(), texto);
        }
        for (QString& linha : linhas) {
            qsizetype n = linha.size();
            while (n > 0 && linha[n - 1] == QLatin1Char(' '))
                --n;
            out += QStringView(linha).left(n);
            out += QLatin1Char('\n');
        }
    }
    return out;
}

void writeTextGrid(const Document& doc, const QString& path) {
    text::SafeTarget file(path);
    file.write(renderTextGrid(doc).toUtf8());
    file.commit();
}

} // namespace textprint
