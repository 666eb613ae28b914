// The viewer: a canvas in a scroll box draws the current page at the zoom in
// effect, with the dead space around it; pages come from a Random layout, so
// paging back never runs the query again.
#include "report/Viewer.h"

#include "report/Devices.h"
#include "report/Layout.h"
#include "report/Report.h"
#include "ui/Guarded.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTreeWidget>

#include <cmath>

namespace report {

// Shows one page of a report at a time, with an outline tree beside it and a choice of zoom.
// setReport() binds a report and empties the view; printToDevices() then starts a run with a new
// Layout, and paging calls and outline clicks all go through showPage(). The canvas keeps no state
// but its Viewer pointer: it reads page, colours and scale from there, so a change to them must be
// followed by resizeToPage() or update(). The report is held by plain pointer and must outlive its
// use here.
class ViewerCanvas : public QWidget {
public:
    explicit ViewerCanvas(Viewer* viewer)
        : QWidget(nullptr)
        , viewer_(viewer) {
        // paintEvent() fills the whole widget itself, so Qt need not erase the background first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // The page shown comes first, then the report's paper, then A4, so there is a size to scale by
    // before any page is laid out.
    QSizeF pageMm() const {
        if (viewer_->page_) return viewer_->page_->size;
        if (viewer_->report_) return viewer_->report_->paper.size();
        return {210, 297};
    }

    void resizeToPage() {
        const double ppm = viewer_->pixelsPerMm();
        const QSizeF mm = pageMm();
        // Rounded up so that a partial pixel is not lost: 210 mm at 96 dpi and 100% is 793.7, so
        // 794 plus the dead space on both sides.
        setFixedSize(int(std::ceil(mm.width() * ppm)) + 2 * Viewer::kDeadSpace,
                     int(std::ceil(mm.height() * ppm)) + 2 * Viewer::kDeadSpace);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), viewer_->background_);
        const QRect paper =
            rect().adjusted(Viewer::kDeadSpace, Viewer::kDeadSpace, -Viewer::kDeadSpace, -Viewer::kDeadSpace);
        painter.fillRect(paper, viewer_->pageColor_);
        if (!viewer_->page_) return;
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.translate(Viewer::kDeadSpace, Viewer::kDeadSpace);
        // Set after the translate, so the clip starts at the paper's corner and keeps drawing out
        // of the dead space.
        painter.setClipRect(QRect(QPoint(0, 0), paper.size()));
        paintPage(painter, *viewer_->page_, viewer_->pixelsPerMm());
    }

private:
    Viewer* viewer_;
};

Viewer::Viewer(QWidget* parent)
    : QWidget(parent)
    , background_(palette().color(QPalette::Dark))
    , pageColor_(palette().color(QPalette::Base)) {
    setObjectName(QStringLiteral("ppViewer"));
    outline_ = new QTreeWidget(this);
    outline_->setObjectName(QStringLiteral("Outline"));
    outline_->setHeaderHidden(true);
    outline_->hide();
    canvas_ = new ViewerCanvas(this);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("ScrollBox"));
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setWidget(canvas_);
    scroll_->setBackgroundRole(QPalette::Dark);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(outline_);
    layout->addWidget(scroll_, 1);
    outline_->setMaximumWidth(260);
    // the viewer's own handler: a page that fails to lay out is reported, not thrown into Qt
    connect(outline_, &QTreeWidget::itemClicked, this,
            ui::guarded([this](QTreeWidgetItem* item) { gotoPage(item->data(0, Qt::UserRole).toInt()); }));
    // Comes last because the scale is worked out from both canvas_ and scroll_.
    applyZoom();
}

Viewer::~Viewer() = default;

// Lays nothing out: the viewer stays empty until printToDevices() is called. The old layout is
// dropped because it was built on the previous report.
void Viewer::setReport(Report* report) {
    report_ = report;
    layout_.reset();
    page_.reset();
    pageNo_ = 0;
    outlinedPages_ = 0;
    outline_->clear();
    outline_->hide();
    setStatus(QString());
    applyZoom();
}

void Viewer::printToDevices() {
    if (!report_) return;
    // Cleared first: a run that fails to start leaves an empty viewer, not
    // the previous run's page and number.
    layout_.reset();
    page_.reset();
    pageNo_ = 0;
    outline_->clear();
    outline_->hide();
    outlinedPages_ = 0;
    setStatus(QString());
    canvas_->update();
    layout_ = std::make_unique<Layout>(*report_, Layout::Mode::Random);
    // The observer is in place before showPage(1) asks for the first page, so that page's outline
    // entries are not missed.
    layout_->setPageObserver([this](const Page& page) { addOutline(page); });
    showPage(1);
}

int Viewer::pageCount() const {
    return layout_ ? layout_->knownPageCount() : 0;
}

bool Viewer::pageCountKnown() const {
    return layout_ && layout_->complete();
}

void Viewer::firstPage() {
    showPage(1);
}
void Viewer::priorPage() {
    showPage(pageNo_ - 1);
}
void Viewer::nextPage() {
    showPage(pageNo_ + 1);
}
void Viewer::lastPage() {
    if (layout_) showPage(layout_->pageCount());
}
void Viewer::gotoPage(int pageNo) {
    showPage(pageNo);
}

// Numbers below 1 become 1, and a number past the end falls back to the last page: 9 in a
// five-page report shows 5. The layout is asked before any member changes, so if it throws, the
// page in view stays as it was.
void Viewer::showPage(int pageNo) {
    if (!layout_) return;
    pageNo = std::max(1, pageNo);
    std::shared_ptr<const Page> page = layout_->page(pageNo - 1);
    if (!page) {
        // past the end: the last page there is
        pageNo = layout_->pageCount();
        page = layout_->page(pageNo - 1);
    }
    const bool changed = pageNo != pageNo_;
    page_ = page;
    pageNo_ = pageNo;
    canvas_->resizeToPage();
    setStatus(layout_->complete()
                  ? QStringLiteral("Página %1 de %2").arg(pageNo_).arg(layout_->knownPageCount())
                  : QStringLiteral("Página %1 de ?").arg(pageNo_));
    // Sent last, once page, canvas and status agree. A new run resets pageNo_ to 0, so its page 1
    // counts as a change.
    if (changed) emit pageChanged();
}

void Viewer::addOutline(const Page& page) {
    if (!report_ || !report_->outlineVisible) return;
    // Seeded from the last branch of the tree, so the first entries of this page can nest under a
    // parent from an earlier one.
    std::vector<QTreeWidgetItem*> open; // the last item of each level
    if (outline_->topLevelItemCount() > 0) {
        QTreeWidgetItem* item = outline_->topLevelItem(outline_->topLevelItemCount() - 1);
        while (item) {
            open.push_back(item);
            item = item->childCount() ? item->child(item->childCount() - 1) : nullptr;
        }
    }
    for (const OutlineEntry& entry : page.outline) {
        auto* item = new QTreeWidgetItem(QStringList(entry.text));
        // The outline's click handler reads this number back to find the page.
        item->setData(0, Qt::UserRole, page.number);
        const size_t level = size_t(std::max(0, entry.level));
        if (level == 0 || open.size() < level)
            outline_->addTopLevelItem(item);
        else
            open[level - 1]->addChild(item);
        // Closes the levels at or below the new entry: after levels 0, 1 and 2, a level 1 entry
        // cuts the list to one item and becomes the second.
        open.resize(std::min(open.size(), level));
        open.push_back(item);
    }
    ++outlinedPages_;
    if (outline_->topLevelItemCount() > 0 && outline_->isHidden()) outline_->show();
}

void Viewer::setZoomSetting(ZoomSetting setting) {
    zoomSetting_ = setting;
    applyZoom();
}

void Viewer::setZoomPercentage(int percent) {
    percent_ = std::clamp(percent, 1, 1000);
    zoomSetting_ = ZoomSetting::Percentage;
    applyZoom();
}

// Device pixels per millimetre for the zoom in effect: at 96 dpi, 100% gives 3.78 and 50% gives
// 1.89. The fitting modes derive it from the scroll area and the page size.
double Viewer::pixelsPerMm() const {
    const double truePpm = logicalDpiX() / 25.4;
    if (zoomSetting_ == ZoomSetting::Percentage) return truePpm * percent_ / 100.0;
    const QSizeF mm = canvas_->pageMm();
    // Room for the vertical bar is set aside whether or not it shows, so fitting to the width does
    // not shift when the bar appears.
    const int bar = scroll_->verticalScrollBar()->sizeHint().width();
    const QSize area = scroll_->maximumViewportSize();
    const double byWidth = (area.width() - bar - 2 * kDeadSpace) / mm.width();
    // The floor keeps the scale positive when the window is narrower than the dead space.
    if (zoomSetting_ == ZoomSetting::PageWidth) return std::max(0.1, byWidth);
    const double byHeight = (area.height() - 2 * kDeadSpace) / mm.height();
    const double byWholeWidth = (area.width() - 2 * kDeadSpace) / mm.width();
    return std::max(0.1, std::min(byWholeWidth, byHeight));
}

int Viewer::zoomPercentage() const {
    return qRound(pixelsPerMm() * 25.4 / logicalDpiX() * 100);
}

void Viewer::applyZoom() {
    canvas_->resizeToPage();
}

void Viewer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A fixed percentage does not depend on the window's size, so only the fitting modes are
    // worked out again.
    if (zoomSetting_ != ZoomSetting::Percentage) applyZoom();
}

void Viewer::setBackgroundColor(const QColor& color) {
    background_ = color;
    canvas_->update();
}

void Viewer::setPageColor(const QColor& color) {
    pageColor_ = color;
    canvas_->update();
}

// An unchanged text returns early, so statusChanged is emitted only for a real change.
void Viewer::setStatus(const QString& status) {
    if (status == status_) return;
    status_ = status;
    emit statusChanged();
}

// Runs the report through a new layout of its own, leaving the viewer's pages and current position
// alone.
void Viewer::print() {
    if (report_) printWithDialog(*report_, this);
}

} // namespace report
