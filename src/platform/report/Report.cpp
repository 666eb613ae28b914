// The report model and its print run on the chosen device.
#include "report/Report.h"

#include "report/Devices.h"
#include "report/Viewer.h"
#include "ui/Batch.h"

#include <QDialog>
#include <QVBoxLayout>

#include <stdexcept>

namespace report {

// Holds the report's paper, bands and groups, and sends a print run to the device named by
// deviceType. bands() fixes the order of the bands, and the report-wide find() searches in that
// order. print() writes a PDF, prints, or for other device types shows a modal viewer window.
QSizeF Paper::size() const {
    return orientation == Orientation::Portrait ? portraitSize : portraitSize.transposed();
}

// Works on the oriented size: 210 x 297 paper in landscape with 10 mm side margins leaves 297 - 20
// = 277.
double Paper::printableWidth() const {
    return size().width() - margins.left() - margins.right();
}

Band::Band(Kind kind, QString name)
    : name(std::move(name))
    , kind_(kind) {}

Band::~Band() = default;

Component* Band::find(const QString& componentName) const {
    for (const auto& c : components_)
        if (c->name == componentName) return c.get();
    return nullptr;
}

Group::Group(QString breakField)
    : breakField(std::move(breakField))
    , header(Band::Kind::GroupHeader, QStringLiteral("GroupHeader"))
    , footer(Band::Kind::GroupFooter, QStringLiteral("GroupFooter")) {}

Report::Report() = default;
Report::~Report() = default;

// Groups are held by pointer, so the returned reference stays valid when more are added.
Group& Report::addGroup(const QString& breakField) {
    groups_.push_back(std::make_unique<Group>(breakField));
    return *groups_.back();
}

// Footers run in reverse so that groups nest: A and B give header A, header B, detail, footer B,
// footer A.
std::vector<Band*> Report::bands() const {
    std::vector<Band*> out{const_cast<Band*>(&title), const_cast<Band*>(&header)};
    for (const auto& g : groups_)
        out.push_back(&g->header);
    out.push_back(const_cast<Band*>(&detail));
    for (auto it = groups_.rbegin(); it != groups_.rend(); ++it)
        out.push_back(&(*it)->footer);
    out.push_back(const_cast<Band*>(&summary));
    out.push_back(const_cast<Band*>(&footer));
    return out;
}

Component* Report::find(const QString& componentName) const {
    for (Band* band : bands())
        if (Component* c = band->find(componentName)) return c;
    return nullptr;
}

bool Report::print(QWidget* parent) {
    if (deviceType == QLatin1String("PDFFile")) {
        if (textFileName.isEmpty()) throw std::runtime_error("O arquivo PDF do relatório não foi informado.");
        writePdf(*this, textFileName);
        return true;
    }
    if (deviceType == QLatin1String("Printer") || deviceType == QLatin1String("Print"))
        return printWithDialog(*this, parent, showPrintDialog);
    // Refused before a widget is made; the PDF and printer branches have already returned.
    if (ui::isBatch()) throw ui::NoPersonError("Visualização sem tela: o relatório não pode ser exibido.");
    QDialog window(parent);
    window.setWindowTitle(documentName);
    auto* viewer = new Viewer(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(viewer);
    viewer->setReport(this);
    window.resize(1000, 800);
    // The first page is laid out before exec(), so a failure there leaves through print() and not
    // from inside the event loop.
    viewer->printToDevices();
    window.exec();
    return true;
}

} // namespace report
