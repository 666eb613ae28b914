// The text grid device: each page as lines of characters, pages separated by
// a form feed line.
#include "textprint/TextPrinter.h"

#include <QSaveFile>

#include <stdexcept>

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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error(
            QStringLiteral("Não foi possível gravar \"%1\": %2").arg(path, file.errorString()).toStdString());
    file.write(renderTextGrid(doc).toUtf8());
    if (!file.commit())
        throw std::runtime_error(
            QStringLiteral("Não foi possível gravar \"%1\": %2").arg(path, file.errorString()).toStdString());
}

} // namespace textprint
