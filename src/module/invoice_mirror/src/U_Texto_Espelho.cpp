// Column fitting, accent removal and observation printing for the invoice
// mirrors. Everything here works on whole QString characters.
#include "invoice_mirror/U_Texto_Espelho.h"

#include "datamodule/SharedLookups.h"
#include "textprint/TextPrinter.h"

#include <array>

namespace {

// Fits text into fixed-width columns and prints observations on a text-mode printer through
// textprint::TextPrinter. Padding is built on Replica and trimming on the left and right blank
// strippers, so these helpers share one notion of a blank, the plain space. RemoveAcentos swaps
// characters one for one through a lookup table built once, which keeps the length of the text
// unchanged. ImprimeObservacao passes text through that replacement before printing it and moves
// the caller's line position and counter forward.
constexpr QChar kBlank = u' ';

// Replacement of each character the text-mode printer cannot show; 0 keeps it.
struct AccentTable {
    std::array<char16_t, 256> latin1{};

    AccentTable() {
        // Both ends of the range are included, so set(224, 230, u'a') fills seven entries. Codes
        // that no call touches stay 0 and therefore print as they are.
        auto set = [this](int from, int to, char16_t c) {
            for (int code = from; code <= to; ++code)
                latin1[static_cast<std::size_t>(code)] = c;
        };
        for (int code : {34, 39, 163, 164, 169, 172, 177, 182, 188, 189, 190, 191, 222, 247, 254})
            set(code, code, u' ');
        set(166, 166, u'a');
        set(170, 170, u'a');
        set(224, 230, u'a');
        set(192, 198, u'A');
        set(162, 162, u'c');
        set(231, 231, u'c');
        set(199, 199, u'C');
        set(232, 235, u'e');
        set(200, 203, u'E');
        set(236, 239, u'i');
        set(161, 161, u'I');
        set(204, 207, u'I');
        for (int code : {167, 176, 186, 248})
            set(code, code, u'o');
        set(242, 246, u'o');
        set(210, 214, u'O');
        set(216, 216, u'O');
        set(181, 181, u'u');
        set(249, 251, u'u');
        set(217, 219, u'U');
        for (int code : {165, 253, 255})
            set(code, code, u'y');
        set(221, 221, u'Y');
        set(241, 241, u'n');
        set(209, 209, u'N');
        set(208, 208, u'D');
        set(223, 223, u'b');
        set(178, 178, u'2');
        set(179, 179, u'3');
    }

    QChar map(QChar c) const {
        const char16_t code = c.unicode();
        // The table covers only codes below 256. The check has to come before the lookup, and the
        // few higher codes with a replacement are handled by the switch.
        if (code < 256) {
            const char16_t r = latin1[code];
            return r ? QChar(r) : c;
        }
        switch (code) {
        case 0x201D:
        case 0x2020:
        case 0x2021:
            return kBlank;
        case 0x0178:
            return u'Y';
        case 0x0152:
            return u'R';
        case 0x0153:
        case 0x0160:
            return u'S';
        case 0x017D:
            return u'Z';
        case 0x017E:
            return u'z';
        case 0x0192:
            return u'f';
        default:
            return c;
        }
    }
};

const AccentTable& accentTable() {
    // Built on the first call and shared by later ones, so the table is not filled again for each
    // text.
    static const AccentTable table;
    return table;
}

} // namespace

// Text already as wide as largura or wider comes back whole: the difference is then zero or
// negative and Replica yields nothing. It pads but never cuts.
QString CompletaEsquerda(const QString& texto, int largura) {
    return Replica(kBlank, largura - static_cast<int>(texto.size())) + texto;
}

QString Replica(QChar caractere, int quantidade) {
    return quantidade > 0 ? QString(quantidade, caractere) : QString();
}

QString TiraBrancosDireita(const QString& texto) {
    qsizetype end = texto.size();
    // Only the plain space is stripped; tabs and line breaks stay, unlike with QString::trimmed.
    while (end > 0 && texto[end - 1] == kBlank)
        --end;
    return texto.left(end);
}

QString TiraBrancosEsquerda(const QString& texto) {
    qsizetype start = 0;
    while (start < texto.size() && texto[start] == kBlank)
        ++start;
    return texto.mid(start);
}

QString TiraBrancos(const QString& texto) {
    return TiraBrancosEsquerda(TiraBrancosDireita(texto));
}

QString AlinhaDireita(const QString& texto, int largura) {
    return Replica(kBlank, largura - static_cast<int>(texto.size())) + TiraBrancos(texto);
}

QString AlinhaEsquerda(const QString& texto, int largura) {
    return TiraBrancos(texto) + Replica(kBlank, largura - static_cast<int>(texto.size()));
}

QString RemoveAcentos(const QString& texto) {
    QString result = texto;
    const AccentTable& table = accentTable();
    for (QChar& c : result)
        c = table.map(c);
    return result;
}

void ImprimeObservacao(const QString& texto, int& linha, int& contagem, textprint::TextPrinter& contexto) {
    constexpr int kColuna = 9;
    // Without a carriage return the text takes one print call, and linha and contagem stay as they
    // were. Empty text prints nothing.
    if (!texto.contains(QChar(13))) {
        if (!texto.isEmpty()) contexto.Imp(linha, kColuna, RemoveAcentos(texto));
        return;
    }
    QString resto = RemoveAcentos(texto);
    while (!resto.isEmpty()) {
        // The break is looked for after the line feeds are gone, so a lone
        // line feed before a carriage return cannot shift the cut.
        const QString limpo = SubstituiTexto(resto, QString(QChar(10)), QString());
        // The added 1 makes p the count of characters to consume, break included, and 0 when there
        // is no break. For "AB", a return and "CD", indexOf gives 2 and p is 3: "AB" is printed
        // and "CD" remains.
        const qsizetype p = limpo.indexOf(QChar(13)) + 1;
        if (p > 0) {
            contexto.Imp(linha, kColuna, limpo.left(p - 1));
            resto = limpo.mid(p);
            ++linha;
            ++contagem;
        } else {
            // The last piece does not advance the counters, so on return linha is the row of that
            // piece. When the text ends in a return, linha is already the row after it.
            contexto.Imp(linha, kColuna, limpo);
            resto.clear();
        }
    }
}
