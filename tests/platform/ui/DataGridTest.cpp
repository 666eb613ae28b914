// The data grid over a real query: lazy fetching, column binding, hidden ROWID
// columns, title clicks, cursor following, tick boxes kept locally, and the
// row colours as painted.
#include "ui/DataGrid.h"
#include "DbFixture.h"
#include "RawSqlite.h"
#include "ui/Scripted.h"

#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>

using namespace dbtest;
using db::Value;

namespace {

// Puts a DataGrid and its QueryModel on a real query and checks that they stay in step. The
// fixture creates four agents and holds the query, which a test opens and then hands to the grid
// with setQuery. From there rows are fetched as the view or the cursor needs them; moving the
// query's cursor moves the current row, and clicking a row moves the cursor. Tests that click,
// scroll or read pixels first show the grid and wait until it is exposed, because before that the
// layout cannot be relied on.
class DataGridTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        exec(QStringLiteral(
            "CREATE TABLE ZANTO.AGENTE (CODIGO NUMBER(10), NOME VARCHAR2(40), ATIVO NUMBER(1))"));
        // i % 2 makes agents 1 and 3 active and 2 and 4 inactive, which the colour test relies on.
        for (int i = 1; i <= 4; ++i)
            exec(QStringLiteral("INSERT INTO ZANTO.AGENTE VALUES (:c, :n, :a)"),
                 {{QStringLiteral("c"), Value::integer(i)},
                  {QStringLiteral("n"), Value::text(QStringLiteral("Agente %1").arg(i))},
                  {QStringLiteral("a"), Value::integer(i % 2)}});
        session->commit();
    }
    void open(const QString& sql) {
        q.sql().setText(sql);
        q.open();
    }
    // visualRect is relative to the viewport, so a click at this point has to be sent to
    // grid.viewport() and not to the grid.
    QPoint cellCentre(const ui::DataGrid& grid, int row, int column) {
        return grid.visualRect(grid.model()->index(row, column)).center();
    }
    // Outlives the grids, which are locals of the tests; the opposite order has a test of its own
    // at the end.
    db::Query q;
};

TEST_F(DataGridTest, OpeningAMillionRowsFetchesOnlyWhatTheViewShows) {
    exec(QStringLiteral("CREATE TABLE ZANTO.NUMEROS (N NUMBER(10))"));
    // The recursive query makes the million rows inside the database, with one statement instead
    // of a million inserts.
    ASSERT_NO_THROW(testsupport::execRaw(
        *session, "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 1000000)"
                  " INSERT INTO ZANTO.NUMEROS SELECT n FROM c"));
    // ROWID first, hidden, as the search dialogs select it.
    open(QStringLiteral("SELECT ROWID, N FROM ZANTO.NUMEROS ORDER BY N"));
    ui::DataGrid grid;
    grid.resize(300, 300);
    grid.setQuery(&q);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    // The model counts the rows fetched so far, not the size of the result.
    const int shown = grid.model()->rowCount();
    EXPECT_GE(shown, 300 / grid.rowHeight(0)); // the viewport is full
    // The bound is given in batches, since the exact number depends on the row height and on how
    // often the view asks for more.
    EXPECT_LE(shown, 4 * grid.queryModel()->batchSize());
    EXPECT_LE(q.fetchedRowCount(), shown);
    EXPECT_TRUE(grid.isColumnHidden(0));
    // N starts at 1 and the rows are ordered by it, so each row shows its index plus one.
    EXPECT_EQ(grid.model()->data(grid.model()->index(shown - 1, 1)).toString(), QString::number(shown));
    EXPECT_TRUE(grid.model()->canFetchMore({}));

    // Moving the cursor beyond the fetched rows brings them into the grid.
    q.moveTo(5000);
    EXPECT_GE(grid.model()->rowCount(), 5000);
    // Fetching goes by batches and may overshoot the target, but by no more than two of them.
    EXPECT_LE(grid.model()->rowCount(), 5000 + 2 * grid.queryModel()->batchSize());
    // Record numbers start at 1 and model rows at 0, so record 5000 is row 4999.
    EXPECT_EQ(grid.currentIndex().row(), 4999);
    EXPECT_EQ(grid.model()->data(grid.model()->index(4999, 1)).toString(), QStringLiteral("5000"));
    const int fetched = grid.model()->rowCount();

    // Scrolling to the bottom asks for the next rows.
    grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
    EXPECT_GT(grid.model()->rowCount(), fetched);
    EXPECT_LE(grid.model()->rowCount(), fetched + 4 * grid.queryModel()->batchSize());
}

TEST_F(DataGridTest, ColumnsBindByNameOrPositionAndRowidStaysHidden) {
    open(QStringLiteral(
        "SELECT ROWID, CODIGO, NOME \"Nome do Agente\", ATIVO FROM ZANTO.AGENTE ORDER BY CODIGO"));
    ui::DataGrid grid;
    grid.setQuery(&q);
    // Every field, in order; ROWID hidden.
    ASSERT_EQ(grid.columnCount(), 4);
    EXPECT_TRUE(grid.isColumnHidden(0));
    EXPECT_FALSE(grid.isColumnHidden(1));
    EXPECT_EQ(grid.model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Nome do Agente"));
    // Asking for the ROWID column to be shown has no effect.
    grid.setColumnVisible(0, true);
    EXPECT_TRUE(grid.isColumnHidden(0));

    // The name differs from the field's only in case and must still find it.
    ui::GridColumn name = ui::GridColumn::byName(QStringLiteral("nome do agente"));
    name.title = QStringLiteral("Nome");
    // Positions count the query's fields from 0, the hidden ROWID included: 3 is ATIVO.
    ui::GridColumn hidden = ui::GridColumn::byPosition(3);
    hidden.visible = false;
    // Grid columns now differ from query fields: 0 is CODIGO, 1 NOME, 2 ROWID, 3 the hidden ATIVO
    // and 4 a name that the query does not have.
    grid.setColumns({ui::GridColumn::byPosition(1), name, ui::GridColumn::byName(QStringLiteral("rowid")),
                     hidden, ui::GridColumn::byName(QStringLiteral("NAO_EXISTE"))});
    auto* m = grid.model();
    EXPECT_EQ(m->rowCount(), 1); // nothing shown, nothing more fetched
    // Going to the last record fetches everything before it, so all four rows appear.
    q.last();
    EXPECT_EQ(m->rowCount(), 4);
    EXPECT_EQ(m->data(m->index(2, 0)).toString(), QStringLiteral("3"));
    EXPECT_EQ(m->data(m->index(2, 1)).toString(), QStringLiteral("Agente 3"));
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nome"));
    EXPECT_TRUE(grid.isColumnHidden(2));
    EXPECT_TRUE(grid.isColumnHidden(3));
    // A column whose name matches no field stays in the grid and gives no data.
    EXPECT_FALSE(m->data(m->index(0, 4)).isValid());
    // This is the spelling used in the query, neither the title set above nor the lower-case name
    // the column was asked for by.
    EXPECT_EQ(grid.fieldName(1), QStringLiteral("Nome do Agente"));

    // A reopen with a lower-case rowid alias binds again and hides it again.
    grid.setColumns({});
    // setQuery is not called again: the grid has to notice the reopened query and bind to its new
    // fields by itself.
    open(QStringLiteral("SELECT CODIGO, ROWID \"RowId\" FROM ZANTO.AGENTE"));
    ASSERT_EQ(grid.columnCount(), 2);
    EXPECT_FALSE(grid.isColumnHidden(0));
    EXPECT_TRUE(grid.isColumnHidden(1));
    q.close();
    EXPECT_EQ(m->rowCount(), 0);
}

TEST_F(DataGridTest, NumbersAndDatesShowInTheRegionalForms) {
    exec(QStringLiteral("CREATE TABLE ZANTO.PEDIDO (VALOR NUMBER(12,2), EMISSAO DATE)"));
    exec(
        QStringLiteral("INSERT INTO ZANTO.PEDIDO VALUES (:v, :d)"),
        {{QStringLiteral("v"), Value::fromDouble(1234.5)}, {QStringLiteral("d"), Value::dateTime(45000.75)}});
    exec(QStringLiteral("INSERT INTO ZANTO.PEDIDO VALUES (:v, :d)"),
         {{QStringLiteral("v"), Value()}, {QStringLiteral("d"), Value::dateTime(45001)}});
    open(QStringLiteral("SELECT VALOR, EMISSAO FROM ZANTO.PEDIDO ORDER BY EMISSAO"));
    // No view is attached to ask for more rows, so both are fetched before the model is read.
    q.last();
    ui::QueryModel m(q);
    EXPECT_EQ(m.data(m.index(0, 0)).toString(), QStringLiteral("1234,5"));
    // The whole part, 45000, is the day 15/03/2023, and .75 of a day is 18:00.
    EXPECT_EQ(m.data(m.index(0, 1)).toString(), QStringLiteral("15/03/2023 18:00:00"));
    // A null shows as empty text, not as zero.
    EXPECT_EQ(m.data(m.index(1, 0)).toString(), QString());
    // Without a fraction there is no time of day, and only the date is shown.
    EXPECT_EQ(m.data(m.index(1, 1)).toString(), QStringLiteral("16/03/2023"));
}

TEST_F(DataGridTest, TitleClickReportsTheFieldName) {
    open(QStringLiteral("SELECT CODIGO, NOME \"Nome do Agente\" FROM ZANTO.AGENTE"));
    ui::DataGrid grid;
    grid.resize(400, 200);
    grid.setQuery(&q);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QSignalSpy spy(&grid, &ui::DataGrid::titleClicked);
    QHeaderView* header = grid.horizontalHeader();
    // Clicks go to the header's viewport; the point is five pixels inside the second section, so
    // it hits column 1 whatever the widths are.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].toInt(), 1);
    EXPECT_EQ(spy[0][1].toString(), QStringLiteral("Nome do Agente"));
}

TEST_F(DataGridTest, GridAndQueryCursorFollowEachOther) {
    open(QStringLiteral("SELECT CODIGO, NOME FROM ZANTO.AGENTE ORDER BY CODIGO"));
    ui::DataGrid grid;
    grid.resize(400, 200);
    grid.setQuery(&q);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    EXPECT_EQ(grid.currentIndex().row(), 0);

    // Opening leaves the cursor on the first record, row 0, so two steps lead to row 2.
    q.next();
    q.next();
    EXPECT_EQ(grid.currentIndex().row(), 2);
    // One click sets both the record, row 3 being record 4, and the selected column.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(grid, 3, 1));
    EXPECT_EQ(q.recNo(), 4);
    EXPECT_EQ(q.fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("Agente 4"));
    EXPECT_EQ(grid.selectedColumn(), 1);

    // Changing the column keeps the row, and the move to the first record below keeps the column.
    grid.setSelectedColumn(0);
    EXPECT_EQ(grid.currentIndex(), grid.model()->index(3, 0));
    q.first();
    EXPECT_EQ(grid.currentIndex(), grid.model()->index(0, 0));

    // Reading a cell never moves the cursor.
    EXPECT_EQ(grid.model()->data(grid.model()->index(2, 1)).toString(), QStringLiteral("Agente 3"));
    EXPECT_EQ(q.recNo(), 1);
}

TEST_F(DataGridTest, TicksStayInTheLocalCache) {
    // SEL is a constant with no table column behind it, so a tick can live only in the fetched
    // rows.
    open(QStringLiteral("SELECT 0 SEL, CODIGO, NOME FROM ZANTO.AGENTE ORDER BY CODIGO"));
    ui::DataGrid grid;
    grid.resize(400, 200);
    grid.setQuery(&q);
    ui::GridColumn tick = ui::GridColumn::byName(QStringLiteral("SEL"));
    tick.tick = true;
    tick.title = QString();
    grid.setColumns({tick, ui::GridColumn::byPosition(1), ui::GridColumn::byPosition(2)});
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    auto* m = grid.queryModel();
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QString());
    EXPECT_TRUE(m->flags(m->index(0, 0)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(m->flags(m->index(0, 1)) & Qt::ItemIsUserCheckable);

    // A click on the tick box of row 1.
    const QRect cell = grid.visualRect(m->index(1, 0));
    // The box stands at the left of the cell, after the focus margin. Its place is worked out from
    // the style, because a click elsewhere in the cell would not toggle it.
    const int indicator = grid.style()->pixelMetric(QStyle::PM_IndicatorWidth);
    const int margin = grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                      QPoint(cell.left() + margin + indicator / 2, cell.center().y()));
    EXPECT_EQ(m->data(m->index(1, 0), Qt::CheckStateRole).toInt(), Qt::Checked);
    m->setTicked(3, 0, true);
    // Ticked and cleared again, so this row must read 0 below, while row 2 stays ticked.
    m->setTicked(3, 0, false);
    m->setTicked(2, 0, true);
    // A tick is kept as the field's own value, 1 for set and 0 for cleared, so code that reads the
    // query sees it too.
    EXPECT_EQ(q.valueAt(1, 0).asString(), QStringLiteral("1"));
    EXPECT_EQ(q.valueAt(3, 0).asString(), QStringLiteral("0"));
    EXPECT_TRUE(m->isTicked(2, 0));
    EXPECT_FALSE(m->isTicked(0, 0));
    // Record 3 is row 2, the one ticked through the model.
    q.moveTo(3);
    EXPECT_EQ(q.fieldByName(QStringLiteral("SEL")).asString(), QStringLiteral("1"));

    // Nothing was written: a reopen shows no ticks.
    q.close();
    q.open();
    EXPECT_FALSE(m->isTicked(1, 0));
    EXPECT_FALSE(m->isTicked(2, 0));
}

TEST_F(DataGridTest, InactiveRowsAreRedAndTheSelectedRowWhiteOnDarkBlue) {
    open(QStringLiteral("SELECT NOME, ATIVO FROM ZANTO.AGENTE ORDER BY CODIGO"));
    ui::DataGrid grid;
    grid.resize(400, 200);
    grid.setQuery(&q);
    // An invalid QColor leaves the row in its normal colours. The value is read by row number,
    // since the row being painted is often not the one under the cursor.
    grid.queryModel()->setRowColour([this](int row) {
        return q.valueAt(row, 1).asString() == QLatin1String("1") ? QColor() : QColor(Qt::red);
    });
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    q.moveTo(3); // row 2: Agente 3, active

    const QImage image = grid.viewport()->grab().toImage();
    // Which kinds of pixel a row's first cell holds (text is antialiased).
    struct Seen {
        bool blue = false, white = false, red = false, black = false;
    };
    // Scans every pixel of the cell and notes which kinds occur at least once. The selected
    // background is flat and is compared exactly; the text colours only have to fall within a
    // range.
    auto colours = [&](const QImage& img, int row) {
        Seen s;
        const QRect r = grid.visualRect(grid.model()->index(row, 0));
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = img.pixelColor(x, y);
                s.blue |= c == ui::DataGrid::selectedBackground();
                s.white |= c.red() > 200 && c.green() > 200 && c.blue() > 200;
                s.red |= c.red() > 180 && c.green() < 80 && c.blue() < 80;
                s.black |= c.red() < 60 && c.green() < 60 && c.blue() < 60;
            }
        return s;
    };
    const Seen selected = colours(image, 2);
    EXPECT_TRUE(selected.blue);
    EXPECT_TRUE(selected.white);
    const Seen inactive = colours(image, 1); // Agente 2, inactive
    EXPECT_TRUE(inactive.red);
    EXPECT_FALSE(inactive.blue);
    const Seen active = colours(image, 0);
    EXPECT_FALSE(active.red);
    EXPECT_TRUE(active.black);

    // The selected row stays white on blue even when it is inactive.
    q.moveTo(2);
    // The first image shows the old selection, so the viewport is grabbed again.
    const Seen both = colours(grid.viewport()->grab().toImage(), 1);
    EXPECT_TRUE(both.blue);
    EXPECT_TRUE(both.white);
    EXPECT_FALSE(both.red);
}

TEST_F(DataGridTest, AQueryDestroyedFirstLeavesAnEmptyGrid) {
    // Declared before the query's block, so the query is destroyed while the grid still lives.
    ui::DataGrid grid;
    {
        db::Query local;
        local.sql().setText(QStringLiteral("SELECT CODIGO FROM ZANTO.AGENTE"));
        local.open();
        grid.setQuery(&local);
        // The grid is not shown, so nothing asks for more than the first record.
        EXPECT_EQ(grid.model()->rowCount(), 1);
    }
    // The grid has to let go of the query when it is destroyed; a pointer kept here would lead to
    // a dead object at the next paint or fetch.
    EXPECT_EQ(grid.query(), nullptr);
    EXPECT_EQ(grid.model()->rowCount(), 0);
    EXPECT_EQ(grid.model()->columnCount(), 0);
}

} // namespace
