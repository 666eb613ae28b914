// The screen device: a viewer widget that shows one page of a report at a
// time, laid out on demand. Zoom by page width, whole page or percentage;
// a scroll box with a dead space around the page; page navigation; an
// outline of the groups of the pages laid out so far; printing.
#pragma once

#include <QColor>
#include <QWidget>

#include <memory>

class QScrollArea;
class QTreeWidget;

namespace report {

class Layout;
struct Page;
class Report;
class ViewerCanvas;

class Viewer : public QWidget {
    Q_OBJECT
public:
    enum class ZoomSetting { PageWidth, WholePage, Percentage };
    static constexpr int kDeadSpace = 30; // pixels around the page

    explicit Viewer(QWidget* parent = nullptr);
    ~Viewer() override;

    // A new report discards the pages of the previous one.
    void setReport(Report* report);
    Report* report() const { return report_; }

    // Runs the report onto the screen: lays out and shows the first page.
    void printToDevices();
    bool generated() const { return layout_ != nullptr; }

    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();
    void gotoPage(int pageNo);                     // 1-based, clamped to the pages there are
    int absolutePageNo() const { return pageNo_; } // 0 before generation
    const Page* currentPage() const { return page_.get(); }
    // Pages known so far, and whether that is the total.
    int pageCount() const;
    bool pageCountKnown() const;

    void setZoomSetting(ZoomSetting setting);
    ZoomSetting zoomSetting() const { return zoomSetting_; }
    void setZoomPercentage(int percent); // also sets ZoomSetting::Percentage
    // The zoom in effect, in percent of the true size.
    int zoomPercentage() const;
    double pixelsPerMm() const;

    void setBackgroundColor(const QColor& color);
    void setPageColor(const QColor& color);
    QColor backgroundColor() const { return background_; }
    QColor pageColor() const { return pageColor_; }

    // "Página 1 de ?" until the last page is known, then "Página 1 de 12".
    QString status() const { return status_; }

    // Prints the report through the print dialog (page ranges).
    void print();

    QScrollArea* scrollBox() const { return scroll_; }
    QTreeWidget* outline() const { return outline_; }

signals:
    void pageChanged();
    void statusChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showPage(int pageNo);
    void applyZoom();
    void setStatus(const QString& status);
    void addOutline(const Page& page);
    friend class ViewerCanvas;

    Report* report_ = nullptr;
    std::unique_ptr<Layout> layout_;
    std::shared_ptr<const Page> page_;
    int pageNo_ = 0;
    int outlinedPages_ = 0;
    ZoomSetting zoomSetting_ = ZoomSetting::PageWidth;
    int percent_ = 100;
    QColor background_;
    QColor pageColor_;
    QString status_;
    QScrollArea* scroll_;
    ViewerCanvas* canvas_;
    QTreeWidget* outline_;
};

} // namespace report
