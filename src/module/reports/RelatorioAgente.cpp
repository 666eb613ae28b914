// The layout of ppReportAgente. Positions and sizes are millimetres from the
// band's top left corner inside the margins; the printable width is 284.3 mm.
#include "reports/RelatorioAgente.h"

namespace {

using report::Alignment;
using report::Font;

// Lays out the clients-per-agent report and switches its outer grouping between sales region and
// sales team. The constructor sets paper and margins, then fills the page header, the two group
// headers, the detail and the footer through small helpers that add one item to a band and hand it
// back. One column table feeds both the headings and the detail fields, which keeps them aligned.
// Items whose text or field changes later are kept as pointers: AgrupaPor rewrites the outer
// group, and the form fills in the captions just before printing.
constexpr double larguraUtil = 297.0 - 2 * 6.35;

Font arial(double size, bool bold = false, bool italic = false) {
    Font f;
    f.family = QStringLiteral("Arial");
    f.size = size;
    f.bold = bold;
    f.italic = italic;
    return f;
}

// The line sits on the upper edge of its 0.3 mm box, so top is the height at which it shows.
report::Line& linha(report::Band& band, const QString& nome, double top) {
    auto& l = band.add<report::Line>(nome, 0, top, larguraUtil, 0.3);
    l.position = report::Line::Position::Top;
    l.weight = 0.75;
    return l;
}

// The constructor's code keeps the address of some returned labels for the life of the layout, so
// a band must not move its items when more are added.
report::Label& rotulo(report::Band& band, const QString& nome, const QString& texto, double left, double top,
                      double width, double height, const Font& font, Alignment alignment = Alignment::Left) {
    auto& l = band.add<report::Label>(nome, left, top, width, height);
    l.caption = texto;
    l.font = font;
    l.alignment = alignment;
    return l;
}

// The field name is plain text, matched to a column of the report's data when printing. A renamed
// column in the statement has to be renamed here too.
report::DBText& campo(report::Band& band, const QString& nome, const QString& dataField, double left,
                      double top, double width, double height, const Font& font,
                      Alignment alignment = Alignment::Left) {
    auto& t = band.add<report::DBText>(nome, left, top, width, height);
    t.dataField = dataField;
    t.font = font;
    t.alignment = alignment;
    return t;
}

// The detail columns with their headings.
struct Coluna {
    // Read as UTF-8 because of the accents, while campo and formato are read as Latin-1 and should
    // stay plain ASCII.
    const char* titulo;
    const char* titulo2; // second heading line, or nullptr
    // Also the tail of the item names ppTitulo_ and ppDB_, so two columns with the same field
    // would give items with equal names.
    const char* campo;
    double left;
    double width;
    Alignment alignment;
    const char* formato;
};
// Listed from left to right without overlap: the first column ends at 0.3 + 9.3 = 9.6 and the next
// starts at 10.3. The last ends at 256.9 + 26.3 = 283.2, inside the 284.3 mm available; widening
// one column means shifting those after it.
const Coluna colunas[] = {
    {"Código", nullptr, "CODIGO_CLIENTE", 0.3, 9.3, Alignment::Right, ""},
    {"Razão Social do Cliente", nullptr, "RAZAO_SOCIAL_CLIENTE", 10.3, 36.5, Alignment::Left, ""},
    {"Fantasia", nullptr, "NOME_FANTAZIA", 48.2, 27.8, Alignment::Left, ""},
    {"Endereço", nullptr, "ENDERECO", 77.3, 36.5, Alignment::Left, ""},
    {"Bairro", nullptr, "BAIRRO", 116.2, 22.0, Alignment::Left, ""},
    {"Município", nullptr, "CIDADE", 138.9, 23.3, Alignment::Left, ""},
    {"Cep", nullptr, "CEP", 163.0, 12.2, Alignment::Left, ""},
    {"UF", nullptr, "UF", 176.2, 3.4, Alignment::Left, ""},
    {"Fone", nullptr, "FONE", 180.7, 16.7, Alignment::Left, ""},
    {"Última Venda", nullptr, "ULTIMA_VENDA", 198.4, 11.9, Alignment::Left, ""},
    {"Limite", "Crédito", "LIMITE_CREDITO", 211.1, 15.1, Alignment::Right, ",0.00"},
    {"Situação", nullptr, "DESC_SITUACAO_CLIENTE", 228.6, 18.5, Alignment::Left, ""},
    {"Dias Sem", "Compra", "DIAS_SEM_COMPRA", 248.4, 6.4, Alignment::Right, ""},
    {"Situação Cliente", nullptr, "TIPO", 256.9, 26.3, Alignment::Left, ""},
};

// A group caption, the code right-aligned ending at 51.3 mm, a centred "-"
// and the name from 54.0 mm, 9 pt bold, with a line under them.
struct CabecalhoGrupo {
    report::Label* rotulo;
    report::DBText* codigo;
    report::DBText* nome;
};
// Sizes follow from altura. With 5.8 the texts are 4.6 high and end at 5.0, and the line lies at
// 5.4, still inside the band. The prefix keeps the item names of the two groups apart.
CabecalhoGrupo cabecalhoGrupo(report::Band& band, const QString& prefixo, const QString& legenda,
                              const QString& campoCodigo, const QString& campoNome, double altura) {
    const Font negrito = arial(9, true);
    const double texto = altura - 1.2;
    CabecalhoGrupo c;
    c.rotulo = &rotulo(band, prefixo + QStringLiteral("Label"), legenda, 0, 0.4, 36.5, texto, negrito);
    // The box runs from 37.0 to 51.3, just clear of the caption that ends at 36.5, so codes of any
    // length end beside the dash.
    c.codigo = &campo(band, prefixo + QStringLiteral("Codigo"), campoCodigo, 51.3 - 14.3, 0.4, 14.3, texto,
                      negrito, Alignment::Right);
    rotulo(band, prefixo + QStringLiteral("Traco"), QStringLiteral("-"), 51.3, 0.4, 2.7, texto, negrito,
           Alignment::Center);
    c.nome = &campo(band, prefixo + QStringLiteral("Nome"), campoNome, 54.0, 0.4, 150.0, texto, negrito);
    linha(band, prefixo + QStringLiteral("Linha"), altura - 0.4);
    return c;
}

} // namespace

QString TituloRelatorioAgente(int classificacao) {
    switch (classificacao) {
    case ClassificaCodigo:
        return QStringLiteral("Clientes por Agente - CNPJ");
    case ClassificaMunicipio:
        return QStringLiteral("Clientes por Agente - Municipio");
    // Covers the sort by company name and also any value outside the known ones, so the title is
    // never empty.
    default:
        return QStringLiteral("Clientes por Agente - Razão Social");
    }
}

// Members are initialised in the order they are declared, so ppReportAgente must be declared
// before ppHeaderBand1, which is set from its header band.
TRelatorioAgente::TRelatorioAgente()
    : ppHeaderBand1(ppReportAgente.header) {
    report::Report& r = ppReportAgente;
    r.name = QStringLiteral("ppReportAgente");
    r.documentName = QStringLiteral("Clientes por Agente de Vendas");
    r.paper.orientation = report::Paper::Orientation::Landscape;
    // Given upright; landscape turns the 297 side into the width, which is what larguraUtil counts
    // on.
    r.paper.portraitSize = QSizeF(210, 297);
    // The left and right margins are also written into larguraUtil. Change both together, or
    // right-aligned items and lines miss the margin.
    r.paper.margins = QMarginsF(6.35, 6.35, 6.35, 6.35);
    // A starting value; the form's B_VisualizaClick sets the device again for each run.
    r.deviceType = QStringLiteral("Screen");
    r.allowPrintToFile = true;
    r.outlineVisible = true;

    buildPageHeader();
    buildGroups();
    buildDetailAndFooter();
}

// The logo and title, the filters' legends and values, the report's code and
// the column headings.
void TRelatorioAgente::buildPageHeader() {
    report::Band& h = ppHeaderBand1;
    h.name = QStringLiteral("ppHeaderBand1");
    // Just holds the last line at 44.5. Anything placed lower needs a taller band.
    h.height = 44.7;
    h.dynamicHeight = true;
    // Empty until the form loads the picture before printing. The picture is stretched to fill the
    // box whatever its proportions, and the box ends at 16.4, above the first line at 16.9.
    ppImageLogo = &h.add<report::Image>(QStringLiteral("ppImageLogo"), 0, 0, 42.3, 16.4);
    ppImageLogo->stretch = true;
    ppImageLogo->maintainAspectRatio = false;
    linha(h, QStringLiteral("ppLine1"), 16.9);
    // The caption is a placeholder that the form replaces with TituloRelatorioAgente before each
    // print.
    ppLabelClientes =
        &rotulo(h, QStringLiteral("ppLabelClientes"), QStringLiteral("Clientes por Representantes"),
                larguraUtil - 160.0, 1.0, 160.0, 8.0, arial(18, true, true), Alignment::Right);
    rotulo(h, QStringLiteral("ppLabelPermissao"),
           QStringLiteral("Resultado considerando Permissão de Região de Venda"), larguraUtil - 160.0, 10.5,
           160.0, 4.0, arial(8, false, true), Alignment::Right);

    const Font italico = arial(8, false, true);
    // The legends, the names and the pointers assigned after the loop go by the same index, so a
    // new or moved row has to change in all three places.
    const char* const legendas[] = {
        "Região Venda:", "Agente:", "Cliente:", "Tipo Cliente:", "Classificação:"};
    const char* const nomes[] = {"ppLbl_RegiaoVenda", "ppLbl_Agente", "ppLbl_Cliente", "ppLbl_TipoCliente",
                                 "ppLbl_Classificacao"};
    report::Label* valores[5];
    for (int i = 0; i < 5; ++i) {
        // Rows start at 18, 22, 26, 30 and 34 mm; the last ends at 37.8, above the line at 38.6.
        const double top = 18.0 + 4.0 * i;
        rotulo(h, QStringLiteral("ppLegenda%1").arg(i + 1), QString::fromUtf8(legendas[i]), 0, top, 34.0, 3.8,
               italico, Alignment::Right);
        // Shown until ppHeaderBand1BeforePrint writes the code and name of each filter.
        valores[i] = &rotulo(h, QString::fromLatin1(nomes[i]), QStringLiteral("< Todos >"), 35.5, top, 150.0,
                             3.8, italico);
    }
    ppLbl_RegiaoVenda = valores[0];
    ppLbl_Agente = valores[1];
    ppLbl_Cliente = valores[2];
    ppLbl_TipoCliente = valores[3];
    ppLbl_Classificacao = valores[4];

    auto& caixa = h.add<report::Shape>(QStringLiteral("ppShapeCodigo"), larguraUtil - 20.0, 18.5, 20.0, 5.5);
    caixa.brushColor = QColor(215, 215, 215);
    caixa.border = false;
    rotulo(h, QStringLiteral("ppLabelCodigo"), QStringLiteral("VEN113"), larguraUtil - 20.0, 19.2, 20.0, 4.2,
           arial(9, true), Alignment::Center);

    linha(h, QStringLiteral("ppLine2"), 38.6);
    // Headings follow their text, so a heading wider than its column is not cut.
    const Font titulo = arial(7, true);
    const auto cabecalho = [&](const QString& nome, const char* texto, const Coluna& c, double top) {
        rotulo(h, nome, QString::fromUtf8(texto), c.left, top, c.width, 2.8, titulo, c.alignment).autoSize =
            true;
    };
    for (const Coluna& c : colunas) {
        const QString base = QStringLiteral("ppTitulo_") + QString::fromLatin1(c.campo);
        // Two-line headings stand at 38.9 and 41.6, the second ending at 44.4 just above the
        // closing line. A single heading goes midway, at 40.2.
        if (c.titulo2) {
            cabecalho(base, c.titulo, c, 38.9);
            cabecalho(base + QStringLiteral("_2"), c.titulo2, c, 41.6);
        } else {
            cabecalho(base, c.titulo, c, 40.2);
        }
    }
    linha(h, QStringLiteral("ppLine3"), 44.5);
}

// Groups: region or team outside, agent inside; empty footers. A header
// goes with the group's first row, and a page that goes on with a group
// repeats both headings.
void TRelatorioAgente::buildGroups() {
    report::Report& r = ppReportAgente;
    // Added before the agent group, which makes it the outer one. A group breaks when its field
    // changes from one row to the next, so the rows must arrive sorted by region or team and then
    // by agent.
    ppGroupRegiao = &r.addGroup(QStringLiteral("SEQUENCIAL_REGIAO_VENDA"));
    ppGroupRegiao->header.name = QStringLiteral("ppGroupHeaderBand2");
    ppGroupRegiao->header.height = 5.8;
    ppGroupRegiao->footer.height = 0;
    ppGroupRegiao->keepHeaderWithFirstRow = true;
    ppGroupRegiao->reprintHeaderOnNewPage = true;
    const CabecalhoGrupo g2 = cabecalhoGrupo(
        ppGroupRegiao->header, QStringLiteral("ppGrupoRegiao"), QStringLiteral("Região de Venda: "),
        QStringLiteral("SEQUENCIAL_REGIAO_VENDA"), QStringLiteral("NOME"), 5.8);
    // Kept and renamed because AgrupaPor changes the caption and both fields when the grouping
    // changes.
    ppLabelRegiaoVenda = g2.rotulo;
    ppLabelRegiaoVenda->name = QStringLiteral("ppLabelRegiaoVenda");
    ppDBText12 = g2.codigo;
    ppDBText12->name = QStringLiteral("ppDBText12");
    ppDBText13 = g2.nome;
    ppDBText13->name = QStringLiteral("ppDBText13");

    ppGroupAgente = &r.addGroup(QStringLiteral("CODIGO_REPRESENTANTE"));
    ppGroupAgente->header.name = QStringLiteral("ppGroupHeaderBand1");
    ppGroupAgente->header.height = 6.35;
    ppGroupAgente->footer.height = 0;
    ppGroupAgente->keepHeaderWithFirstRow = true;
    ppGroupAgente->reprintHeaderOnNewPage = true;
    // The returned pointers are dropped: the agent heading is the same in both groupings.
    cabecalhoGrupo(ppGroupAgente->header, QStringLiteral("ppGrupoAgente"), QStringLiteral("Agente:"),
                   QStringLiteral("CODIGO_REPRESENTANTE"), QStringLiteral("RAZAO_SOCIAL_REPRESENTANTE"),
                   6.35);
}

// One line per client; the page footer with the user.
void TRelatorioAgente::buildDetailAndFooter() {
    report::Report& r = ppReportAgente;
    report::Band& d = r.detail;
    d.name = QStringLiteral("ppDetailBand1");
    d.height = 4.3;
    const Font detalhe = arial(6);
    // Takes left, width and alignment from the same table as the headings. Each field spans 0.6 to
    // 3.8 mm in a band of 4.3.
    for (const Coluna& c : colunas) {
        auto& t = campo(d, QStringLiteral("ppDB_") + QString::fromLatin1(c.campo),
                        QString::fromLatin1(c.campo), c.left, 0.6, c.width, 3.2, detalhe, c.alignment);
        t.displayFormat = QString::fromLatin1(c.formato);
    }

    // Page footer: the user line.
    report::Band& f = r.footer;
    f.name = QStringLiteral("ppFooterBand1");
    f.height = 6.0;
    linha(f, QStringLiteral("ppLineRodape"), 0.5);
    // The user's name is added to this caption before printing.
    ppNomeUsuario = &rotulo(f, QStringLiteral("ppNomeUsuario"), QStringLiteral("Usuário: "), 0, 1.5, 120.0,
                            3.8, arial(8, false, true));
}

// Both branches set the same four properties, so the layout can be switched back and forth between
// runs. The statement opened for the run must supply the fields named here.
void TRelatorioAgente::AgrupaPor(ModoAgrupamento modo) {
    if (modo == ModoAgrupamento::Equipe) {
        ppLabelRegiaoVenda->caption = QStringLiteral("Equipe de Venda: ");
        ppDBText12->dataField = QStringLiteral("CODIGO_EQUIPE_VENDA");
        ppDBText13->dataField = QStringLiteral("DESCRICAO");
        // Teams break on their id while the heading shows their code, so two teams sharing a code
        // would still form separate groups.
        ppGroupRegiao->breakField = QStringLiteral("ID_EQUIPE_VENDA");
    } else {
        ppLabelRegiaoVenda->caption = QStringLiteral("Região de Venda: ");
        ppDBText12->dataField = QStringLiteral("SEQUENCIAL_REGIAO_VENDA");
        ppDBText13->dataField = QStringLiteral("NOME");
        ppGroupRegiao->breakField = QStringLiteral("SEQUENCIAL_REGIAO_VENDA");
    }
}
