// The preview window.
#include "textprint/PreviewWindow.h"

#include "textprint/PageRenderer.h"
#include "ui/Dialogs.h"
#include "ui/Guarded.h"
#include "ui/Messages.h"
#include "ui/ToolButton.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace textprint {

// One page drawn on white paper at the window's zoom.
class PreviewPage : public QWidget {
public:
    // Keeps a reference, not a copy, so it has to be given the window's own doc_; the document
    // passed to the window's constructor may be gone by a later repaint.
    PreviewPage(const Document& doc, QWidget* parent)
        : QWidget(parent)
        , doc_(doc) {
        // Qt no longer clears the background before painting, so paintEvent must fill the whole
        // widget itself.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    void display(int page, double zoom) {
        page_ = page;
        zoom_ = zoom;
        const QSizeF inches = doc_.tamanhoPolegadas(page_);
        // A page of 8.5 by 12 inches on a 96 dpi screen at zoom 1.5 becomes 1224 by 1728 pixels.
        setFixedSize(qRound(inches.width() * logicalDpiX() * zoom_),
                     qRound(inches.height() * logicalDpiY() * zoom_));
        // Needed because two pages often have the same size, and then setFixedSize alone would
        // cause no repaint.
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // paintPage draws in points, so one point is scaled to its share of an inch: 96 dpi at
        // zoom 1.5 gives 2 pixels per point.
        painter.scale(logicalDpiX() * zoom_ / 72.0, logicalDpiY() * zoom_ / 72.0);
        paintPage(painter, doc_, page_);
    }

private:
    const Document& doc_;
    int page_ = 0;
    double zoom_ = 1.0;
};

namespace {
// Must stay in ascending order: zoomIn takes the first larger value and zoomOut searches from the
// end. The first and last entries match the limits in setZoom.
const double kZooms[] = {0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0};
} // namespace

PreviewWindow::PreviewWindow(const Document& doc, QWidget* parent)
    : QDialog(parent)
    , doc_(doc) {
    setWindowTitle(QStringLiteral("Visualização de Impressão"));
    setObjectName(QStringLiteral("PreviewWindow"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    first_ = ui::toolButton(
        this, {QStringLiteral("B_Primeira"), QStringLiteral("|<"), QStringLiteral("Primeira página")});
    previous_ = ui::toolButton(
        this, {QStringLiteral("B_Anterior"), QStringLiteral("<"), QStringLiteral("Página anterior")});
    next_ = ui::toolButton(
        this, {QStringLiteral("B_Proxima"), QStringLiteral(">"), QStringLiteral("Próxima página")});
    last_ = ui::toolButton(
        this, {QStringLiteral("B_Ultima"), QStringLiteral(">|"), QStringLiteral("Última página")});
    auto* zoomOutButton =
        ui::toolButton(this, {QStringLiteral("B_Reduzir"), QStringLiteral("-"), QStringLiteral("Reduzir")});
    auto* zoomInButton =
        ui::toolButton(this, {QStringLiteral("B_Ampliar"), QStringLiteral("+"), QStringLiteral("Ampliar")});
    auto* printButton = ui::toolButton(
        this, {QStringLiteral("B_Imprimir"), QStringLiteral("Imprimir"), QStringLiteral("Imprimir")});
    auto* closeButton = ui::toolButton(
        this, {QStringLiteral("B_Fechar"), QStringLiteral("Fechar"), QStringLiteral("Fechar")});
    pageLabel_ = new QLabel(this);
    pageLabel_->setObjectName(QStringLiteral("L_Pagina"));
    zoomBox_ = new QComboBox(this);
    zoomBox_->setObjectName(QStringLiteral("CB_Zoom"));
    for (double z : kZooms)
        zoomBox_->addItem(QStringLiteral("%1%").arg(qRound(z * 100)), z);
    // The value 0 marks fitting to the width; setZoom never lets a real zoom get that low. This
    // entry must stay last, since refresh falls back to the last index.
    zoomBox_->addItem(QStringLiteral("Largura da página"), 0.0);

    auto* bar = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{first_, previous_, pageLabel_, next_, last_,
                                                      zoomOutButton, zoomBox_, zoomInButton, printButton})
        bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(closeButton);

    view_ = new PreviewPage(doc_, this);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("SA_Pagina"));
    scroll_->setBackgroundRole(QPalette::Dark);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setWidget(view_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(scroll_, 1);
    resize(1000, 800);

    connect(first_, &QToolButton::clicked, this, ui::guarded([this] { firstPage(); }));
    connect(previous_, &QToolButton::clicked, this, ui::guarded([this] { previousPage(); }));
    connect(next_, &QToolButton::clicked, this, ui::guarded([this] { nextPage(); }));
    connect(last_, &QToolButton::clicked, this, ui::guarded([this] { lastPage(); }));
    connect(zoomInButton, &QToolButton::clicked, this, ui::guarded([this] { zoomIn(); }));
    connect(zoomOutButton, &QToolButton::clicked, this, ui::guarded([this] { zoomOut(); }));
    connect(printButton, &QToolButton::clicked, this, ui::guarded([this] { print(); }));
    connect(closeButton, &QToolButton::clicked, this, &QDialog::accept);
    // activated fires only on the user's choice, so the setCurrentIndex in refresh does not come
    // back here. It also fires when the same entry is picked again, which lets the user refit the
    // width after resizing the window.
    connect(zoomBox_, &QComboBox::activated, this, ui::guarded([this](int i) {
                const double z = zoomBox_->itemData(i).toDouble();
                if (z > 0)
                    setZoom(z);
                else
                    fitWidth();
            }));
    // Runs last because it uses the page widget, the label, the buttons and the zoom box, which
    // must all exist by then.
    refresh();
}

PreviewWindow::~PreviewWindow() = default;

int PreviewWindow::pageCount() const {
    // An empty document counts as one page, which paintPage leaves blank. It also keeps the upper
    // bound in showPage from falling below 0.
    return std::max<int>(1, doc_.paginas.size());
}

void PreviewWindow::showPage(int index) {
    // Clamping here is what lets nextPage and previousPage pass an index one beyond either end;
    // the page then simply stays where it is.
    page_ = std::clamp(index, 0, pageCount() - 1);
    refresh();
    scroll_->verticalScrollBar()->setValue(0);
}

void PreviewWindow::setZoom(double zoom) {
    zoom_ = std::clamp(zoom, 0.25, 4.0);
    refresh();
}

void PreviewWindow::zoomIn() {
    for (double z : kZooms)
        if (z > zoom_ + 1e-9) {
            setZoom(z);
            return;
        }
}

void PreviewWindow::zoomOut() {
    for (auto it = std::rbegin(kZooms); it != std::rend(kZooms); ++it)
        if (*it < zoom_ - 1e-9) {
            setZoom(*it);
            return;
        }
}

void PreviewWindow::fitWidth() {
    const double inches = doc_.tamanhoPolegadas(page_).width();
    const int available = scroll_->viewport()->width() - 8;
    // Divides the free width by the page's width at true size: 980 pixels for a page of 816 gives
    // about 1.2. It is worked out once, so resizing the window later does not refit, and setZoom
    // still limits the result.
    setZoom(available / (inches * view_->logicalDpiX()));
}

void PreviewWindow::print() {
    QPrinter printer;
    if (!ui::execPrintDialog(printer, this)) return;
    printDocument(doc_, printer);
}

void PreviewWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_PageDown:
        nextPage();
        return;
    case Qt::Key_PageUp:
        previousPage();
        return;
    case Qt::Key_Home:
        // Without Ctrl, Home and End go on to QDialog below. The keys handled here return early,
        // so the dialog does not see them.
        if (event->modifiers() & Qt::ControlModifier) {
            firstPage();
            return;
        }
        break;
    case Qt::Key_End:
        if (event->modifiers() & Qt::ControlModifier) {
            lastPage();
            return;
        }
        break;
    case Qt::Key_Plus:
        zoomIn();
        return;
    case Qt::Key_Minus:
        zoomOut();
        return;
    default:
        break;
    }
    QDialog::keyPressEvent(event);
}

// Brings every control in line with page_ and zoom_. Whatever changes either must put it in range
// first and then call this.
void PreviewWindow::refresh() {
    view_->display(page_, zoom_);
    pageLabel_->setText(QStringLiteral("Página %1 de %2").arg(page_ + 1).arg(pageCount()));
    first_->setEnabled(page_ > 0);
    previous_->setEnabled(page_ > 0);
    next_->setEnabled(page_ < pageCount() - 1);
    last_->setEnabled(page_ < pageCount() - 1);
    // Entries are compared by their stored number, not their text. A fitted zoom that happens to
    // equal a listed one therefore shows that percentage.
    int match = -1;
    for (int i = 0; i < zoomBox_->count(); ++i)
        if (std::fabs(zoomBox_->itemData(i).toDouble() - zoom_) < 1e-9) match = i;
    // a zoom not in the list came from fitting the width
    zoomBox_->setCurrentIndex(match >= 0 ? match : zoomBox_->count() - 1);
}

} // namespace textprint
