// The report's layout, written to PDF over the fixture and read back with
// pdftotext: landscape page, group headers where the region, team or agent
// changes, and detail columns at their millimetres with their alignment and
// format.
#include "PdfText.h"
#include "ReportFixture.h"

#include "db/Query.h"
#include "report/Devices.h"
#include "reports/RClienteRepresentanteDados.h"
#include "reports/RelatorioAgente.h"

#include <QTemporaryDir>

#include <stdexcept>

namespace {

constexpr double kMargem = 6.35;
double pt(double mm) {
    return mm * 72.0 / 25.4;
}

class RelatorioAgenteLayout : public ReportFixture {
protected:
    QVector<PdfWord> imprime(ModoAgrupamento modo) {
        MontaSqlRelatorioAgente(q,
                                modo == ModoAgrupamento::Regiao ? SqlRClienteRepresentante::RelatorioRegiao()
                                                                : SqlRClienteRepresentante::RelatorioEquipe(),
                                modo, ClassificaRazaoSocial);
        VinculaGrupoRelatorioAgente(q, modo, QStringLiteral("0"));
        VinculaFiltrosRelatorioAgente(q, {});
        q.open();
        r.AgrupaPor(modo);
        r.ppReportAgente.dataPipeline = &q;
        EXPECT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("agente.pdf"));
        report::writePdf(r.ppReportAgente, path);
        keepPdfForALook(path, QStringLiteral("agente-%1.pdf").arg(int(modo)));
        return pdfWordsInReadingOrder(path);
    }

    // The group header lines and client codes in reading order.
    static QStringList sequencia(const QVector<PdfWord>& w) {
        QStringList seq;
        for (int i = 0; i + 1 < w.size(); ++i) {
            if (w[i].text == QStringLiteral("Região") || w[i].text == QLatin1String("Equipe")) {
                if (i + 4 < w.size() && w[i + 1].text == QLatin1String("de") &&
                    w[i + 2].text == QLatin1String("Venda:"))
                    seq << w[i].text + QLatin1Char(' ') + w[i + 3].text + QLatin1Char(' ') + w[i + 5].text;
            } else if (w[i].text == QLatin1String("Agente:") && w[i].yMin > pt(50)) {
                seq << QStringLiteral("Agente ") + w[i + 1].text;
            } else if (w[i].text.startsWith(QLatin1String("10")) && w[i].text.size() == 3 &&
                       w[i].xMin < pt(20)) {
                seq << w[i].text;
            }
        }
        return seq;
    }

    db::Query q;
    TRelatorioAgente r;
    QTemporaryDir dir;
    QString path;
};

TEST_F(RelatorioAgenteLayout, RegionGroupsAgentsAndColumns) {
    const auto w = imprime(ModoAgrupamento::Regiao);
    EXPECT_EQ(pdfPageSize(path), QSizeF(842, 595)) << "A4 landscape";
    EXPECT_EQ(sequencia(w), (QStringList{"Região 1 Norte", "Agente 1", "101", "100", "Agente 2", "100",
                                         "Região 2 Sul", "Agente 2", "102", "Agente 3", "103"}));

    // Client code right-aligned in 0.3 + 9.3 mm; the credit limit with ",0.00" ending at 211.1 + 15.1 mm.
    const PdfWord* codigo = findWord(w, QStringLiteral("101"));
    ASSERT_TRUE(codigo);
    EXPECT_NEAR(codigo->xMax, pt(kMargem + 0.3 + 9.3), 0.6);
    const PdfWord* limite = findWord(w, QStringLiteral("1.500,50"));
    ASSERT_TRUE(limite);
    EXPECT_NEAR(limite->xMax, pt(kMargem + 211.1 + 15.1), 0.6);
    const PdfWord* cidade = findWord(w, QStringLiteral("Londrina"));
    ASSERT_TRUE(cidade);
    EXPECT_NEAR(cidade->xMin, pt(kMargem + 138.9), 0.6);
    const PdfWord* tipo = findWord(w, QStringLiteral("Bloqueado"));
    ASSERT_TRUE(tipo);
    EXPECT_NEAR(tipo->xMin, pt(kMargem + 256.9), 0.6);
    // The group code ends at 51.3 mm, the name starts at 54.0 mm.
    const PdfWord* norte = findWord(w, QStringLiteral("Norte"));
    ASSERT_TRUE(norte);
    EXPECT_NEAR(norte->xMin, pt(kMargem + 54.0), 0.6);

    // Header: the report code, the permission line, captions right-aligned to 34 mm, values from 35.5 mm.
    EXPECT_TRUE(findWord(w, QStringLiteral("VEN113")));
    EXPECT_TRUE(findWord(w, QStringLiteral("Permissão")));
    const PdfWord* legenda = findWord(w, QStringLiteral("Classificação:"));
    ASSERT_TRUE(legenda);
    EXPECT_NEAR(legenda->xMax, pt(kMargem + 34.0), 0.6);
    const PdfWord* crédito = findWord(w, QStringLiteral("Crédito"));
    ASSERT_TRUE(crédito);
    EXPECT_NEAR(crédito->xMax, pt(kMargem + 211.1 + 15.1), 0.6);
}

TEST_F(RelatorioAgenteLayout, TeamGroupsShowTheTeamCodeAndDescription) {
    const auto w = imprime(ModoAgrupamento::Equipe);
    EXPECT_EQ(sequencia(w),
              (QStringList{"Equipe 101 Equipe", "Agente 1", "101", "100", "Agente 2", "100", "102",
                           "Equipe 102 Equipe", "Agente 2", "100", "102", "Agente 3", "103"}));
    // The same window can run the other mode next: the group follows the mode of each run.
    q.close();
    const auto again = imprime(ModoAgrupamento::Regiao);
    EXPECT_EQ(sequencia(again).front(), QStringLiteral("Região 1 Norte"));
}

} // namespace
