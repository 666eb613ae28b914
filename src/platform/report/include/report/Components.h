// The printable items of a band, placed in millimetres from the band's top
// left corner: labels, data fields, memos, lines, images, shapes and system
// variables. A memo that stretches grows with its text and pushes down what
// lies below it in the band.
#pragma once

#include "report/Page.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace db {
class Value;
}

namespace report {

enum class Alignment { Left, Center, Right };

class PrintContext;

class Component {
public:
    explicit Component(QString name = {});
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    QString name;
    double left = 0, top = 0, width = 0, height = 0; // mm
    bool visible = true;
    int tag = 0;
    // Runs before the component is measured, every time its band prints.
    std::function<void()> beforePrint;

    void setBounds(double leftMm, double topMm, double widthMm, double heightMm);

    // For the layout: the ops of one printing, relative to the component's top
    // left corner, and the height it takes (its design height unless it
    // stretches). maxHeight caps a stretching component (a static band).
    struct Printed {
        double height = 0;
        std::vector<DrawOp> ops;
    };
    virtual void print(PrintContext& ctx, double maxHeight, Printed& out) const = 0;
    virtual bool stretches() const { return false; }
    // The data field this component reads, if any.
    virtual QString dataFieldName() const { return {}; }
};

// What the text components share: the font, and where the text sits in the
// box's width.
class TextComponent : public Component {
public:
    using Component::Component;
    Font font;
    Alignment alignment = Alignment::Left;
};

// Text on one line. autoSize widens the box to the text (growing to the left
// when right-aligned); otherwise text that does not fit is cut at the box.
class Label : public TextComponent {
public:
    using TextComponent::TextComponent;
    QString caption;
    bool autoSize = false;
    void print(PrintContext& ctx, double maxHeight, Printed& out) const override;
};

// The value of a pipeline column on one line, as a label prints its caption.
// Numbers take displayFormat as a FormatFloat mask (",0.00"), dates as a date
// pattern ("dd/mm/yyyy").
class DBText : public TextComponent {
public:
    using TextComponent::TextComponent;
    QString dataField;
    QString displayFormat;
    bool autoSize = false;
    QString dataFieldName() const override { return dataField; }
    void print(PrintContext& ctx, double maxHeight, Printed& out) const override;
    // The value as this field prints it.
    QString format(const db::Value& value) const;
};

// Word-wrapped text; with stretch it grows to its text, otherwise it is cut at
// its design height.
class WrappedText : public TextComponent {
public:
    using TextComponent::TextComponent;
    bool stretch = false;
    bool stretches() const override { return stretch; }
};

class Memo : public WrappedText {
public:
    using WrappedText::WrappedText;
    QStringList lines;
    void print(PrintContext& ctx, double maxHeight, Printed& out) const override;
};

// A memo whose text is a pipeline column.
class DBMemo : public WrappedText {
public:
    using WrappedText::WrappedText;
    QString dataField;
    QString dataFieldName() const override { return dataField; }
    void print(PrintContext& ctx, double maxHeight, Printed& out) const override;
};

// A line along one edge of its box; weight in points.
class Line : public Component {
public:
    enum class Position { Top, Bottom, Left, Right };
    using Component::Component;
    Position position = Position::Top;
    double weight = 0.75;
    QColor color = Qt::black;
    void print(PrintContext& ctx, double maxHeight, Printed& out) const override;
};

// A picture in its box: stretched to fill it, kept in proportion when
// maintainAspectRatio, centred when center; otherwise at its own size from
// the top left corner (clipped to the box).
class Image : public Component {
public:
    using Component::Component;
    QImage picture;
    bool stretch = false;
    bool maintainAspectRatio = true;
    bool center = false;
    void print(PrintContext& ctx, double maxHeight, Printed& out) const override;
};

// A filled box with an optional border.
class Shape : public Component {
public:
    using Component::Component;
    QColor brushColor = Qt::white;
    bool border = true;
    QColor penColor = Qt::black;
    double penWidth = 0.75; // points
    void print(PrintContext& ctx, double maxHeight, Printed& out) const override;
};

// The page number, or the date and time the run started.
class SystemVariable : public TextComponent {
public:
    enum class Kind { PageNumber, PageText, PrintDate, PrintDateTime };
    using TextComponent::TextComponent;
    Kind kind = Kind::PageNumber;
    void print(PrintContext& ctx, double maxHeight, Printed& out) const override;
};

} // namespace report
