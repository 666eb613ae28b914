// The printed list of accounting inconsistencies ("Relatorio"): A4 with the
// company and period in the header, the column headings, and one detail line
// per inconsistency whose full description grows as a text block. Every
// column shows its whole value: the date with its time fits its column, and
// the key, kind and document wrap as the description does.
#include "errors/RelacaoInconsistencias.h"

#include "report/Report.h"

namespace {

// Left edges of the columns, shared by the headings and the detail fields. A column ends where the
// next begins, less a gap of 1: Chave is 90 - 46 - 1 = 43 wide. Moving an edge therefore also
// resizes the column on its left.
constexpr double kColunaEmpresa = 0, kColunaData = 16, kColunaChave = 46, kColunaEspecie = 90,
                 kColunaDocumento = 110, kColunaDescricao = 138;

report::Font fonte(double size, bool bold = false) {
    report::Font f;
    f.size = size;
    f.bold = bold;
    return f;
}

// Every label is 5 high. The reference returned lets the caller set the alignment, or fill the
// caption later, on the label the band holds.
report::Label& rotulo(report::Band& band, const QString& name, const QString& caption, double left,
                      double top, double width, const report::Font& font) {
    auto& l = band.add<report::Label>(name, left, top, width, 5);
    l.caption = caption;
    l.font = font;
    return l;
}

} // namespace

// Only builds the report; printing is left to the caller. The result keeps a pointer to the form's
// query and a reference to the form, so the form must outlive it.
std::unique_ptr<report::Report> RelacaoInconsistencias(TF_ProcessarContabilizacaoInconsistencia& form) {
    auto Relatorio = std::make_unique<report::Report>();
    Relatorio->name = QStringLiteral("Relatorio");
    Relatorio->documentName = QStringLiteral("Relação Inconsistências Contabilização");
    Relatorio->paper.margins = QMarginsF(6.35, 6.35, 6.35, 19.05);
    Relatorio->dataPipeline = &form.Q_Inconsistencia;
    // Read after the margins are set, because the title, the rule and the last column are sized to
    // the width they leave.
    const double largura = Relatorio->paper.printableWidth();

    report::Band& cabecalho = Relatorio->header;
    cabecalho.height = 27;
    auto& titulo =
        rotulo(cabecalho, QStringLiteral("ppTitulo"),
               QStringLiteral("Relação Inconsistências Contabilização"), 0, 0, largura, fonte(12, true));
    titulo.alignment = report::Alignment::Center;
    rotulo(cabecalho, QStringLiteral("ppLbEmpresaTitulo"), QStringLiteral("Empresa:"), 0, 8, 18,
           fonte(9, true));
    // Created empty, like pplbPeriodo below; beforePrint fills both through these references.
    auto& pplbEmpresa = rotulo(cabecalho, QStringLiteral("pplbEmpresa"), QString(), 18, 8, 160, fonte(9));
    rotulo(cabecalho, QStringLiteral("ppLbPeriodoTitulo"), QStringLiteral("Período:"), 0, 13, 18,
           fonte(9, true));
    auto& pplbPeriodo = rotulo(cabecalho, QStringLiteral("pplbPeriodo"), QString(), 18, 13, 160, fonte(9));
    const struct {
        const char* name;
        const char* caption;
        double left, right;
    } titulos[] = {{"ppLbEmpresa", "Empresa", kColunaEmpresa, kColunaData},
                   {"ppLbData", "Data", kColunaData, kColunaChave},
                   {"ppLbChave", "Chave", kColunaChave, kColunaEspecie},
                   {"ppLbEspecie", "Espécie", kColunaEspecie, kColunaDocumento},
                   {"ppLbDocumento", "Documento", kColunaDocumento, kColunaDescricao},
                   {"ppLbDescricao", "Descrição", kColunaDescricao, largura}};
    for (const auto& t : titulos)
        rotulo(cabecalho, QString::fromUtf8(t.name), QString::fromUtf8(t.caption), t.left, 20,
               t.right - t.left - 1, fonte(9, true));
    auto& linha = cabecalho.add<report::Line>(QStringLiteral("ppLinhaCabecalho"), 0, 25.5, largura, 1);
    linha.weight = 0.75;

    report::Band& detalhe = Relatorio->detail;
    detalhe.height = 5;
    // Works together with stretch on the memos below: the band starts 5 high and may grow when a
    // text wraps.
    detalhe.dynamicHeight = true;
    // Same edges as the headings, so each value sits under its title. The description reads
    // DESCRICAO_ERRO, the full text, and not the DESCRICAO alias cut at 250 characters for the
    // grid. Its right edge is largura + 1 to cancel the gap of 1: the width becomes largura - 138
    // and reaches the margin.
    const struct {
        const char* name;
        const char* field;
        double left, right;
        bool wraps;
    } campos[] = {{"ppDBEmpresa", "CODIGO_EMPRESA", kColunaEmpresa, kColunaData, false},
                  {"ppDBData", "DATA", kColunaData, kColunaChave, false},
                  {"ppDBChave", "CHAVE", kColunaChave, kColunaEspecie, true},
                  {"ppDBEspecie", "ESPECIE", kColunaEspecie, kColunaDocumento, true},
                  {"ppDBDocumento", "DOCUMENTO", kColunaDocumento, kColunaDescricao, true},
                  {"ppDBDescricao", "DESCRICAO_ERRO", kColunaDescricao, largura + 1, true}};
    for (const auto& c : campos) {
        const QString name = QString::fromUtf8(c.name), field = QString::fromUtf8(c.field);
        const double width = c.right - c.left - 1;
        // The two branches differ in the control type: a memo wraps and stretches, a DBText keeps
        // to its single height of 4.
        if (c.wraps) {
            auto& campo = detalhe.add<report::DBMemo>(name, c.left, 0.5, width, 4);
            campo.dataField = field;
            campo.font = fonte(8);
            campo.stretch = true;
        } else {
            auto& campo = detalhe.add<report::DBText>(name, c.left, 0.5, width, 4);
            campo.dataField = field;
            campo.font = fonte(8);
        }
    }

    // RelatorioBeforePrint
    Relatorio->beforePrint = [&form, &pplbEmpresa, &pplbPeriodo] {
        // Runs at print time, so a change made to the form's texts after the report was built
        // still shows. The captures are references: the form and both labels must be alive then.
        pplbEmpresa.caption = form.sEmpresaContabil;
        pplbPeriodo.caption = form.sPeriodoContabil;
    };
    return Relatorio;
}

void ImprimeRelacaoInconsistencias(TF_ProcessarContabilizacaoInconsistencia& form) {
    // Straight to the printer, through its print dialog; never previewed.
    const std::unique_ptr<report::Report> Relatorio = RelacaoInconsistencias(form);
    // Set before print(), which goes by it. The report is local to this call and is destroyed
    // before the form, even when printing throws.
    Relatorio->deviceType = QStringLiteral("Printer");
    Relatorio->print(&form);
}
