// A group that goes on over a page break repeats its header at the top of the
// new page, under the page header, when it is asked to; and only then.
#include "SampleReport.h"
#include "report/Layout.h"

#include <optional>

namespace {

using namespace reporttest;

class GroupReprint : public SampleReport {
protected:
    std::optional<int> lastRowOn(const report::Page& page) {
        std::optional<int> last;
        for (const QString& t : page.texts())
            if (t.startsWith("Cli")) last = t.mid(3).toInt();
        return last;
    }
    static const report::DrawOp* text(const report::Page& page, const QString& t) {
        for (const report::DrawOp& op : page.ops)
            if (op.kind == report::DrawOp::Kind::Text && op.text == t) return &op;
        return nullptr;
    }
};

TEST_F(GroupReprint, AContinuedGroupRepeatsItsHeaderUnderThePageHeader) {
    const struct {
        bool regiao, agente;
        QStringList repeated; // between the page header and the first row
    } cases[] = {
        {false, false, {}},
        {true, false, {"Regiao:", "%1"}},
        {false, true, {"Agente:", "%2"}},
        {true, true, {"Regiao:", "%1", "Agente:", "%2"}},
    };
    r.detail.height = 5.5; // the first page ends inside an agent's rows
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("regiao %1, agente %2").arg(c.regiao).arg(c.agente).toStdString());
        r.groups()[0]->reprintHeaderOnNewPage = c.regiao;
        r.groups()[1]->reprintHeaderOnNewPage = c.agente;
        query.close();
        report::Layout layout(r, report::Layout::Mode::Random);
        const auto first = layout.page(0);
        const auto second = layout.page(1);
        ASSERT_TRUE(first && second);

        // the page breaks inside an agent's rows, so both groups go on
        const std::optional<int> last = lastRowOn(*first);
        ASSERT_TRUE(last);
        const int row = *last + 1;
        const int regiao = 1 + (row - 1) / 20;
        const int agente = regiao * 10 + ((row - 1) % 20) / 7;
        ASSERT_EQ(1 + (*last - 1) / 20, regiao);
        ASSERT_EQ(regiao * 10 + ((*last - 1) % 20) / 7, agente);

        const QStringList texts = second->texts();
        const qsizetype header = texts.indexOf("Colunas");
        const qsizetype detail = texts.indexOf(QString::number(1000 + row));
        ASSERT_GE(header, 0);
        ASSERT_GT(detail, header);
        QStringList expected;
        for (QString t : c.repeated)
            expected << t.replace("%1", QString::number(regiao)).replace("%2", QString::number(agente));
        EXPECT_EQ(texts.mid(header + 1, detail - header - 1).join(' ').toStdString(),
                  expected.join(' ').toStdString());

        // where the first group header stood on page 1: right under the page header
        if (!expected.isEmpty()) {
            const report::DrawOp* before = text(*first, "Regiao:");
            const report::DrawOp* repeated = text(*second, expected.first());
            ASSERT_TRUE(before && repeated);
            EXPECT_NEAR(repeated->rect.top(), before->rect.top(), 1e-6);
        }
    }
}

// Wherever the page ends falls, a header that keeps with its first row never
// ends a page: it moves on with that row, and every row prints once, in order.
TEST_F(GroupReprint, AHeaderKeptWithItsFirstRowNeverEndsAPage) {
    const auto orphans = [this](bool keep, double detailHeight) {
        r.detail.height = detailHeight;
        for (const auto& g : r.groups()) {
            g->keepHeaderWithFirstRow = keep;
            g->reprintHeaderOnNewPage = keep;
        }
        query.close();
        report::Layout layout(r, report::Layout::Mode::Forward);
        int orphaned = 0;
        QStringList rows;
        for (int i = 0; auto page = layout.page(i); ++i) {
            QStringList texts = page->texts();
            EXPECT_EQ(texts.takeLast(), QStringLiteral("Página %1").arg(i + 1));
            // a header band draws its caption, then its value
            if (texts.size() >= 2 &&
                (texts.at(texts.size() - 2) == "Regiao:" || texts.at(texts.size() - 2) == "Agente:"))
                ++orphaned;
            for (const QString& t : texts)
                if (t.startsWith("Cli")) rows << t;
        }
        QStringList expected;
        for (int i = 1; i <= kRows; ++i)
            expected << QStringLiteral("Cli%1").arg(i);
        EXPECT_EQ(rows, expected);
        return orphaned;
    };
    int without = 0;
    for (double h = 4.0; h <= 9.0; h += 0.25) {
        SCOPED_TRACE(h);
        without += orphans(false, h);
        EXPECT_EQ(orphans(true, h), 0);
    }
    EXPECT_GT(without, 0); // the heights do make headers fall at a page's foot
}

} // namespace
