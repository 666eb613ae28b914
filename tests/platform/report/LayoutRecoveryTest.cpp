// A BeforePrint handler that throws while a page is laid out: the error
// reaches the caller, the viewer stays on the page it showed, and asking
// again lays the page out from its start, as a clean run does.
#include "SampleReport.h"
#include "report/Layout.h"
#include "report/Viewer.h"
#include "ui/Guarded.h"

#include <QTreeWidget>
#include <QtTest/QTest>

#include <stdexcept>

namespace {

using namespace reporttest;

class LayoutRecovery : public SampleReport {
protected:
    void SetUp() override {
        SampleReport::SetUp();
        // every page of a clean run, before the handler is armed
        report::Layout clean(r, report::Layout::Mode::Random);
        for (int i = 0; i < clean.pageCount(); ++i)
            pages.push_back(clean.page(i)->texts());
        query.close();
        r.detail.beforePrint = [this] {
            if (failOn && query.fieldByName("CODIGO").value().asInteger() == failOn) {
                failOn = 0;
                throw std::runtime_error("falha no evento");
            }
        };
    }
    std::vector<QStringList> pages;
    qint64 failOn = 0; // the row whose detail fails once
};

TEST_F(LayoutRecovery, TheViewerStaysOnItsPageAndTheNextTryLaysTheFailedPageOutWhole) {
    ASSERT_EQ(pages.size(), 2u);
    ASSERT_TRUE(pages[1].contains("Cli50")); // the failing row is on the second page
    report::Viewer viewer;
    viewer.resize(800, 600);
    viewer.setReport(&r);
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    viewer.printToDevices();
    ASSERT_EQ(viewer.currentPage()->texts(), pages[0]);

    failOn = 1050;
    EXPECT_THROW(viewer.nextPage(), std::runtime_error);
    EXPECT_EQ(viewer.absolutePageNo(), 1);
    EXPECT_EQ(viewer.currentPage()->texts(), pages[0]);
    EXPECT_EQ(viewer.status(), "Página 1 de ?");

    viewer.nextPage();
    EXPECT_EQ(viewer.absolutePageNo(), 2);
    EXPECT_EQ(viewer.currentPage()->texts(), pages[1]);
    EXPECT_EQ(viewer.status(), "Página 2 de 2");
    viewer.firstPage();
    EXPECT_EQ(viewer.currentPage()->texts(), pages[0]);
}

TEST_F(LayoutRecovery, AFailedRunStartsAgainCleanInTheViewer) {
    report::Viewer viewer;
    viewer.setReport(&r);
    viewer.printToDevices();
    viewer.lastPage();
    ASSERT_EQ(viewer.absolutePageNo(), 2);

    failOn = 1001; // the first row: the new run fails on its first page
    EXPECT_THROW(viewer.printToDevices(), std::runtime_error);
    EXPECT_EQ(viewer.absolutePageNo(), 0);
    EXPECT_EQ(viewer.currentPage(), nullptr);
    EXPECT_TRUE(viewer.status().isEmpty());

    viewer.nextPage(); // the first page, laid out again
    EXPECT_EQ(viewer.absolutePageNo(), 1);
    EXPECT_EQ(viewer.currentPage()->texts(), pages[0]);
}

TEST_F(LayoutRecovery, AnOutlineClickThatFailsGoesToTheExceptionHandler) {
    QStringList seen;
    ui::setExceptionHandler([&](const std::exception& e) { seen << QString::fromUtf8(e.what()); });
    struct Restore {
        ~Restore() { ui::setExceptionHandler({}); }
    } restore;
    // short pages: more of them than the layout keeps at hand
    r.paper.portraitSize = QSizeF(210, 80);
    report::Viewer viewer;
    viewer.setReport(&r);
    viewer.printToDevices();
    viewer.lastPage();
    const int last = viewer.absolutePageNo();
    ASSERT_GT(last, 5);
    QTreeWidgetItem* first = viewer.outline()->topLevelItem(0);
    ASSERT_EQ(first->data(0, Qt::UserRole).toInt(), 1);

    failOn = 1001; // page 1, laid out again from its start
    emit viewer.outline()->itemClicked(first, 0);
    EXPECT_EQ(seen, QStringList("falha no evento"));
    EXPECT_EQ(viewer.absolutePageNo(), last);
    emit viewer.outline()->itemClicked(first, 0);
    EXPECT_EQ(viewer.absolutePageNo(), 1);
    EXPECT_TRUE(viewer.currentPage()->texts().contains("Cli1"));
}

TEST_F(LayoutRecovery, AForwardRunThatFailedRefusesToGoOn) {
    report::Layout layout(r, report::Layout::Mode::Forward);
    ASSERT_EQ(layout.page(0)->texts(), pages[0]);
    failOn = 1050;
    EXPECT_THROW(layout.page(1), std::runtime_error);
    // its rows behind the failure are gone: no page made of what is left
    EXPECT_THROW(layout.page(1), std::logic_error);
}

} // namespace
