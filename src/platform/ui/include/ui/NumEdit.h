// TNumEdit: the single-line edit for numbers. It holds its number as the edit
// text; focused it shows the plain number, unfocused it paints the number
// formatted with a fixed count of decimals and optional thousands separators.
// Separators are the process's regional ones (text::defaultFormat()).
#pragma once

#include <QLineEdit>
#include <functional>

namespace ui {

class TNumEdit : public QLineEdit {
    Q_OBJECT
public:
    enum class Alignment { Left, Right, Center };

    explicit TNumEdit(QWidget* parent = nullptr);

    double value() const;
    void setValue(double value);

    int decimals() const { return decimals_; }
    void setDecimals(int decimals); // 0..255

    // Hides QLineEdit's own: the three alignments of the control.
    Alignment alignment() const { return alignment_; }
    void setAlignment(Alignment alignment);

    double minValue() const { return minValue_; }
    double maxValue() const { return maxValue_; }
    void setMinValue(double v) { minValue_ = v; }
    void setMaxValue(double v) { maxValue_ = v; }
    bool inRange() const; // both limits 0 means no range

    bool showSeparator() const { return showSeparator_; }
    void setShowSeparator(bool show);

    // Called when the focus would leave with a value out of range; without
    // it the beep sounds. Either way the focus stays.
    std::function<void(TNumEdit&)> OnOutOfRange;
    // Sees each typed character first and may change it or discard it (set
    // it to QChar()).
    std::function<void(TNumEdit&, QChar&)> OnKeyPress;

    // The text the unfocused control paints.
    QString paintedText() const;
    // Where the painted text starts, for a text of the given width.
    int paintedTextStart(int textWidth) const;

signals:
    void entered(); // focus came in
    void exited();  // focus left with the value in range

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString fixedText(double value) const;
    QChar separator() const;
    bool allSelected() const;
    // The typing rules for one character; false when it is consumed or refused.
    bool filterCharacter(QChar& ch);

    Alignment alignment_ = Alignment::Right;
    int decimals_ = 2;
    double minValue_ = 0;
    double maxValue_ = 0;
    bool showSeparator_ = true;
    bool selectOnClick_ = false;
    bool refocusing_ = false;
};

} // namespace ui
