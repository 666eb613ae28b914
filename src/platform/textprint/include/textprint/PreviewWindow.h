// The preview window of the text printer: pages at their true geometry, zoom,
// page navigation and printing from the preview.
#pragma once

#include "textprint/TextPrinter.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QScrollArea;
class QToolButton;

namespace textprint {

class PreviewPage;

class PreviewWindow : public QDialog {
    Q_OBJECT
public:
    explicit PreviewWindow(const Document& doc, QWidget* parent = nullptr);
    ~PreviewWindow() override;

    int pageIndex() const { return page_; } // 0-based
    int pageCount() const;
    double zoom() const { return zoom_; } // 1.0 = true size

    void showPage(int index); // clamped to the pages there are
    void firstPage() { showPage(0); }
    void previousPage() { showPage(page_ - 1); }
    void nextPage() { showPage(page_ + 1); }
    void lastPage() { showPage(pageCount() - 1); }
    void setZoom(double zoom); // 0.25 to 4
    void zoomIn();
    void zoomOut();
    void fitWidth();
    // Asks for a printer (ui print dialog) and prints every page.
    void print();

    const Document& document() const { return doc_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();

    Document doc_;
    int page_ = 0;
    double zoom_ = 1.0;
    PreviewPage* view_;
    QScrollArea* scroll_;
    QLabel* pageLabel_;
    QComboBox* zoomBox_;
    QToolButton* first_;
    QToolButton* previous_;
    QToolButton* next_;
    QToolButton* last_;
};

} // namespace textprint
