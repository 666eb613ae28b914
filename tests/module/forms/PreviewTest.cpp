// TF_Preview: first generation when the page field takes the focus, the page
// field following the viewer, the key table, the zoom list, Esc and the menu
// shortcuts, Execute.
#include "ExportFixture.h"
#include "forms/U_Preview.h"
#include "report/Report.h"
#include "report/Viewer.h"
#include "ui/NumEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// 200 rows of 5 mm: four A4 pages.
class Preview : public ::testing::Test {
protected:
    void SetUp() override {
        // These 198 rows and the fixture's two make 200. At 5 mm each they take 1000 mm, more than
        // three A4 heights of 297 mm (891) and less than four (1188).
        for (int i = 10; i < 208; ++i)
            data.session->execute(
                QStringLiteral("INSERT INTO ZANTO.CLIENTE_EXP (CODIGO) VALUES (%1)").arg(i));
        // Opened after the inserts so that it returns the new rows. The report gets only a plain
        // pointer, so the query is kept as a member.
        query = data.query();
        r.dataPipeline = query.get();
        r.detail.height = 5;
        r.detail.add<report::DBText>("dbCodigo", 0, 0, 30, 4).dataField = "CODIGO";

        preview.resize(900, 700);
        // The report must be set before the window is shown, because showing it gives the page
        // field the focus and that starts the generation.
        preview.ppViewer1->setReport(&r);
        preview.show();
        // Focus moves only in an active window, so the activation is forced here, without waiting
        // for the window system.
        QApplication::setActiveWindow(&preview);
        preview.activateWindow();
    }

    QScrollBar* vertical() { return preview.ppViewer1->scrollBox()->verticalScrollBar(); }
    QScrollBar* horizontal() { return preview.ppViewer1->scrollBox()->horizontalScrollBar(); }
    int page() { return preview.ppViewer1->absolutePageNo(); }
    // Sends the key to the page field, even if another control has the focus.
    void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(preview.NumEdit1, Qt::Key(k), m);
    }

    // Members are destroyed in reverse order: the preview goes before the report it shows, the
    // report before the query it reads, and the query before its database.
    ExportData data;
    std::unique_ptr<db::Query> query;
    report::Report r;
    TF_Preview preview;
};

TEST_F(Preview, OpensOnTheFirstPageAtPageWidthAndGeneratesOnce) {
    EXPECT_TRUE(preview.NumEdit1->hasFocus());
    EXPECT_TRUE(preview.Executed);
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(preview.NumEdit1->value(), 1);
    EXPECT_EQ(preview.AdrockComboBox1->currentText(), "Largura da Página");
    EXPECT_EQ(preview.ppViewer1->zoomSetting(), report::Viewer::ZoomSetting::PageWidth);
    // The total is still unknown after the first page, hence the question mark; once the last page
    // has been visited the label shows 4.
    EXPECT_EQ(preview.L_Status->text(), "Página 1 de ?");
    EXPECT_EQ(preview.windowTitle(), "Visualização");

    // Leaves page 1 first: a second generation would open on page 1 again and so be noticed.
    preview.SpeedButton5->click();
    preview.AdrockComboBox1->setFocus();
    preview.NumEdit1->setFocus(); // no second generation: the page stays
    EXPECT_EQ(page(), 2);
}

TEST_F(Preview, PageFieldGoesToAPageAndFollowsEveryChange) {
    // Selecting the old number lets the typed 3 replace it; otherwise the digit would be added to
    // the 1 already there.
    preview.NumEdit1->selectAll();
    QTest::keyClicks(preview.NumEdit1, "3");
    key(Qt::Key_Return);
    EXPECT_EQ(page(), 3);

    // The steps build on each other. From page 3 the buttons go to the first page (1), the next
    // (2), the last (4) and the previous (3).
    struct Case {
        QToolButton* button;
        int page;
    } cases[] = {{preview.SpeedButton3, 1},
                 {preview.SpeedButton5, 2},
                 {preview.SpeedButton6, 4},
                 {preview.SpeedButton4, 3}};
    for (const Case& c : cases) {
        c.button->click();
        EXPECT_EQ(page(), c.page);
        EXPECT_EQ(preview.NumEdit1->value(), c.page);
    }
    EXPECT_EQ(preview.L_Status->text(), "Página 3 de 4");
}

TEST_F(Preview, KeyTableScrollsWithinAPageAndTurnsPagesAtItsEnds) {
    // Page Down scrolls ten single steps. On a shorter page it would stop at the end, and the
    // exact positions checked below would not be reached.
    ASSERT_GT(vertical()->maximum(), 10 * vertical()->singleStep()); // the page is taller than the view
    const int step = vertical()->singleStep();
    const int bottom = vertical()->maximum();

    key(Qt::Key_PageUp); // at the top of the first page: nothing before it
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(vertical()->value(), 0);

    key(Qt::Key_PageDown);
    EXPECT_EQ(vertical()->value(), 10 * step);
    key(Qt::Key_Down);
    EXPECT_EQ(vertical()->value(), 10 * step + step);
    key(Qt::Key_Up);
    EXPECT_EQ(vertical()->value(), 10 * step);
    key(Qt::Key_End);
    EXPECT_EQ(vertical()->value(), bottom);
    EXPECT_EQ(page(), 1);

    key(Qt::Key_PageDown); // at the bottom: top of the next page
    EXPECT_EQ(page(), 2);
    EXPECT_EQ(preview.NumEdit1->value(), 2);
    EXPECT_EQ(vertical()->value(), 0);
    key(Qt::Key_PageUp); // at the top: bottom of the previous page
    EXPECT_EQ(page(), 1);
    // Compared with the current maximum, because going back must land at the end of the page and
    // not at its top.
    EXPECT_EQ(vertical()->value(), vertical()->maximum());
    key(Qt::Key_Home);
    EXPECT_EQ(vertical()->value(), 0);
    EXPECT_EQ(page(), 1);

    // With Ctrl alone, Home and End choose the first or last page of the report instead of
    // scrolling within the current one.
    key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(page(), 4);
    key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(page(), 1);
    key(Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier); // not Ctrl alone: scrolls
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(vertical()->value(), bottom);

    preview.ppViewer1->setZoomPercentage(150); // wider than the view
    ASSERT_GT(horizontal()->maximum(), 0);
    key(Qt::Key_Right);
    EXPECT_EQ(horizontal()->value(), horizontal()->singleStep());
    key(Qt::Key_Left);
    EXPECT_EQ(horizontal()->value(), 0);
}

TEST_F(Preview, ZoomListSetsTheViewerAndReturnsToThePageField) {
    struct Case {
        const char* item;
        report::Viewer::ZoomSetting setting;
        // 0 marks the settings that fit the page to the window; for those no percentage is
        // compared.
        int percent;
    } cases[] = {
        {"Página Inteira", report::Viewer::ZoomSetting::WholePage, 0},
        {"Tamanho Normal", report::Viewer::ZoomSetting::Percentage, 100},
        {"10%", report::Viewer::ZoomSetting::Percentage, 10},
        {"25%", report::Viewer::ZoomSetting::Percentage, 25},
        {"150%", report::Viewer::ZoomSetting::Percentage, 150},
        {"Largura da Página", report::Viewer::ZoomSetting::PageWidth, 0},
    };
    // "Largura da Página" is selected when the window opens, so it comes last, when choosing it is
    // a real change.
    for (const Case& c : cases) {
        // The list takes the focus first; otherwise the last check would pass even if choosing an
        // item never moved the focus.
        preview.AdrockComboBox1->setFocus();
        preview.AdrockComboBox1->setCurrentText(QString::fromUtf8(c.item));
        EXPECT_EQ(preview.ppViewer1->zoomSetting(), c.setting) << c.item;
        if (c.percent) {
            EXPECT_EQ(preview.ppViewer1->zoomPercentage(), c.percent) << c.item;
        }
        EXPECT_TRUE(preview.NumEdit1->hasFocus()) << c.item;
    }
}

TEST_F(Preview, ShortcutsWorkAnywhereAndEscCloses) {
    QTest::keyClick(&preview, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(preview.AdrockComboBox1->hasFocus());
    // Sent to the list and not to the form, to show that the shortcut also works while another
    // control has the focus.
    QTest::keyClick(preview.AdrockComboBox1, Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(preview.NumEdit1->hasFocus());
    // Only the assigned key is compared; pressing it would start printing.
    EXPECT_EQ(preview.Imprime1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));

    preview.AdrockComboBox1->setFocus();
    QTest::keyClick(preview.AdrockComboBox1, Qt::Key_Escape);
    EXPECT_FALSE(preview.isVisible());
}

TEST(PreviewExecute, ShowsMaximisedAndReturnsWhenClosed) {
    ExportData data;
    auto query = data.query();
    report::Report r;
    r.dataPipeline = query.get();
    r.detail.height = 5;
    r.detail.add<report::DBText>("dbCodigo", 0, 0, 30, 4).dataField = "CODIGO";
    TF_Preview preview;
    bool maximised = false;
    // Execute returns only once the window is closed, so the timer is set beforehand. It fires
    // inside Execute's event loop, notes the window state and closes the window, without which the
    // test would hang.
    QTimer::singleShot(0, &preview, [&] {
        maximised = preview.isMaximized();
        preview.B_Sair->click();
    });
    preview.Execute(r);
    EXPECT_TRUE(maximised);
    EXPECT_FALSE(preview.isVisible());
    EXPECT_EQ(preview.ppViewer1->report(), &r);
}

} // namespace
