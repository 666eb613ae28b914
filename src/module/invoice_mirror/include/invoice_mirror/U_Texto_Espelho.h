// Small text routines the invoice mirrors use to fit values into the fixed
// columns of a character-grid page and to print multi-line observations.
#pragma once

#include <QString>

namespace textprint {
class TextPrinter;
}

// Blanks first, then texto; a text as long as largura or longer comes back whole.
QString CompletaEsquerda(const QString& texto, int largura);
// caractere repeated quantidade times; nothing for a count of 0 or less.
QString Replica(QChar caractere, int quantidade);
// Only character 32 counts as a blank here.
QString TiraBrancosDireita(const QString& texto);
QString TiraBrancosEsquerda(const QString& texto);
QString TiraBrancos(const QString& texto);
// The blank count is taken from the length before trimming, so a text with
// outer blanks of its own comes out shorter than largura.
QString AlinhaDireita(const QString& texto, int largura);
QString AlinhaEsquerda(const QString& texto, int largura);
// Plain characters for text-mode printing; the length never changes.
QString RemoveAcentos(const QString& texto);
// Prints texto at column 9 from linha, one printed line per carriage return;
// on return linha stands on the last piece printed and contagem grew by the
// number of breaks taken.
void ImprimeObservacao(const QString& texto, int& linha, int& contagem, textprint::TextPrinter& contexto);
