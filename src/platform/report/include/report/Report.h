// The report model: paper, bands, groups and the data pipeline. The module
// builds a report once and changes captions, fields and break columns per run
// in its BeforePrint events.
#pragma once

#include "report/Components.h"

#include <QMarginsF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace db {
class Query;
}

namespace report {

struct Paper {
    enum class Orientation { Portrait, Landscape };
    Orientation orientation = Orientation::Portrait;
    QSizeF portraitSize{210, 297};             // mm, A4
    QMarginsF margins{6.35, 6.35, 6.35, 6.35}; // mm: left, top, right, bottom

    QSizeF size() const; // mm, as oriented
    double printableWidth() const;
};

class Band {
public:
    enum class Kind { Title, Header, GroupHeader, Detail, GroupFooter, Summary, Footer };
    Band(Kind kind, QString name);
    ~Band();

    Kind kind() const { return kind_; }
    QString name;
    double height = 0; // mm, as designed
    bool visible = true;
    // A dynamic band grows with its stretching memos; a static one keeps its
    // height and cuts them.
    bool dynamicHeight = false;
    // Page header and footer: whether they print on the first page.
    bool printOnFirstPage = true;
    std::function<void()> beforePrint;

    template <typename T> T& add(const QString& name, double left, double top, double width, double height) {
        auto c = std::make_unique<T>(name);
        c->setBounds(left, top, width, height);
        T& ref = *c;
        components_.push_back(std::move(c));
        return ref;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Component* find(const QString& name) const;

private:
    Kind kind_;
    std::vector<std::unique_ptr<Component>> components_;
};

// A group breaks whenever the value of its break field changes from one row
// to the next; groups nest in the order they were added (outermost first).
class Group {
public:
    explicit Group(QString breakField);
    QString breakField;
    Band header;
    Band footer;
    bool newPage = false;                // each new group starts a page
    bool reprintHeaderOnNewPage = false; // a group continued on a new page repeats its header
    // The header never ends a page alone: it goes to the next page unless its
    // first row (and the headers of the groups it opens) fit under it.
    bool keepHeaderWithFirstRow = false;
};

class Report {
public:
    Report();
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    QString name;
    Paper paper;
    Band title{Band::Kind::Title, QStringLiteral("Title")};
    Band header{Band::Kind::Header, QStringLiteral("Header")};
    Band detail{Band::Kind::Detail, QStringLiteral("Detail")};
    Band summary{Band::Kind::Summary, QStringLiteral("Summary")};
    Band footer{Band::Kind::Footer, QStringLiteral("Footer")};

    Group& addGroup(const QString& breakField);
    const std::vector<std::unique_ptr<Group>>& groups() const { return groups_; }

    // The rows of the detail band: an open query or one the run opens. Rows
    // are read forward; the report never copies them. Without one the
    // detail prints once.
    db::Query* dataPipeline = nullptr;

    // Runs once at the start of every run (preview generation, each print).
    std::function<void()> beforePrint;

    // Output of print(): "Screen", "Printer" or "PDFFile".
    QString deviceType = QStringLiteral("Screen");
    QString textFileName; // the PDF file of the PDFFile device
    bool showPrintDialog = true;
    bool allowPrintToFile = true;
    bool outlineVisible = true;
    QString documentName = QStringLiteral("Relatório");

    // Runs the report on its device: "PDFFile" writes textFileName;
    // "Printer" asks for a printer (unless showPrintDialog is off) and prints;
    // "Screen" shows it in a viewer window. False when the print dialog was
    // cancelled. Throws on failure, leaving an existing file untouched.
    bool print(QWidget* parent = nullptr);

    // Any component of any band, by name; nullptr when none.
    Component* find(const QString& name) const;
    std::vector<Band*>
    bands() const; // title, header, group headers..., detail, group footers..., summary, footer

private:
    std::vector<std::unique_ptr<Group>> groups_;
};

} // namespace report
