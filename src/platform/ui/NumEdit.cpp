// TNumEdit: value reading, focus and range check, the typing rules and the
// unfocused painting.
#include "ui/NumEdit.h"

#include "text/FormatFloat.h"
#include "ui/Dialogs.h"
#include "ui/Guarded.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace ui {

namespace {
// Turns a line edit into a number field whose text is the only store of the value: setValue()
// writes it with fixed decimals and value() parses it back. Keys pass through OnKeyPress and
// filterCharacter() before anything is inserted. Entering normalises and selects the text; leaving
// checks the range and takes the focus back when the value lies outside. Without the focus,
// paintEvent() draws a formatted value in place of the text.
constexpr char16_t ctrlC = 3, backspaceKey = 8, ctrlV = 22, ctrlX = 24;
constexpr int horizontalMargin = 2; // QLineEdit's own, between contents and text

// While one control takes the focus back, the others do not check their range:
// two controls out of range would otherwise pull the focus to and fro.
bool refocusInProgress = false;

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
} // namespace

TNumEdit::TNumEdit(QWidget* parent)
    : QLineEdit(parent) {
    QLineEdit::setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

QChar TNumEdit::separator() const {
    return text::defaultFormat().decimalSeparator;
}

// Never fails: characters other than digits and the first separator are skipped, since pasted text
// does not pass the typing filter. With a comma as separator, "-1.234,5" collects "01234.5" and
// gives -1234.5. The leading "0" makes an empty text read as 0, as does a text equal to the object
// name.
double TNumEdit::value() const {
    const QString t = text();
    if (!objectName().isEmpty() && t == objectName()) return 0;
    const QChar sep = separator();
    QString digits = QStringLiteral("0");
    bool hasSeparator = false;
    for (const QChar c : t) {
        if (isDigit(c)) {
            digits += c;
        } else if (c == sep && !hasSeparator) {
            digits += QLatin1Char('.');
            hasSeparator = true;
        }
    }
    // A lone "-" adds no digits and must read as plain 0, not as negative zero.
    const bool zero = digits == QLatin1String("0");
    if (digits.endsWith(QLatin1Char('.'))) digits.chop(1);
    double v = digits.toDouble();
    if (!zero && t.startsWith(QLatin1Char('-'))) v = -v;
    return v;
}

QString TNumEdit::fixedText(double v) const {
    QString mask = QStringLiteral("0");
    if (decimals_ > 0) mask += QLatin1Char('.') + QString(decimals_, QLatin1Char('0'));
    return text::formatFloat(mask, v);
}

void TNumEdit::setValue(double v) {
    setText(fixedText(v));
    if (hasFocus()) selectAll();
    update();
}

// The value is rewritten through the text, so decimals cut off here are gone: raising the number
// again does not bring them back.
void TNumEdit::setDecimals(int decimals) {
    const double v = value();
    decimals_ = std::clamp(decimals, 0, 255);
    setValue(v);
}

void TNumEdit::setAlignment(Alignment alignment) {
    alignment_ = alignment;
    const Qt::Alignment h = alignment == Alignment::Left    ? Qt::AlignLeft
                            : alignment == Alignment::Right ? Qt::AlignRight
                                                            : Qt::AlignHCenter;
    QLineEdit::setAlignment(h | Qt::AlignVCenter);
    if (hasFocus()) selectAll();
    update();
}

void TNumEdit::setShowSeparator(bool show) {
    showSeparator_ = show;
    update();
}

// Both limits at 0 mean no limits; otherwise both ends belong to the range.
bool TNumEdit::inRange() const {
    if (minValue_ == 0 && maxValue_ == 0) return true;
    const double v = value();
    return minValue_ <= v && v <= maxValue_;
}

// An empty text counts as all selected, which lets a first "-" be typed into it.
bool TNumEdit::allSelected() const {
    return selectedText().size() == text().size();
}

// ---- focus -------------------------------------------------------------------

static bool windowOnly(Qt::FocusReason reason) {
    // The focus stays with the control while its window is inactive or a
    // pop-up is open: neither is entering nor leaving it.
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

void TNumEdit::focusInEvent(QFocusEvent* event) {
    // Coming back from another window, a pop-up or a failed range check is not a fresh entry: the
    // text stays as typed and entered() is not emitted.
    if (refocusing_ || windowOnly(event->reason())) {
        QLineEdit::focusInEvent(event);
        if (refocusing_) selectAll();
        return;
    }
    setText(fixedText(value()));
    QLineEdit::focusInEvent(event);
    emit entered();
    selectAll();
    selectOnClick_ = event->reason() == Qt::MouseFocusReason;
}

void TNumEdit::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    // The click that brought the focus also places the cursor, which drops the selection made in
    // focusInEvent(). It is made again once; later clicks place the cursor as usual.
    if (selectOnClick_ && event->button() == Qt::LeftButton) selectAll();
    selectOnClick_ = false;
}

void TNumEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    selectOnClick_ = false;
    if (windowOnly(event->reason()) || refocusInProgress || inRange()) {
        update();
        if (!windowOnly(event->reason())) emit exited();
        return;
    }
    try {
        if (OnOutOfRange)
            OnOutOfRange(*this);
        else
            beep();
    } catch (const std::exception& e) {
        handleException(e);
    }
    selectAll();
    // setFocus() sends events at once, while both flags are set. The shared flag keeps another
    // TNumEdit that loses the focus from checking its range, and refocusing_ makes focusInEvent()
    // here only select the text.
    refocusInProgress = refocusing_ = true;
    setFocus(Qt::OtherFocusReason);
    refocusInProgress = refocusing_ = false;
}

// ---- typing ------------------------------------------------------------------

bool TNumEdit::filterCharacter(QChar& ch) {
    const QChar sep = separator();
    // Either key on the keypad or keyboard gives the current separator. The caller inserts ch
    // after this call, so the change reaches the text.
    if (ch == QLatin1Char(',') || ch == QLatin1Char('.')) ch = sep;
    const char16_t u = ch.unicode();

    // 1. Only digits, one separator, the sign and the clipboard keys.
    bool allowed = u == ctrlC || u == backspaceKey || u == ctrlV || u == ctrlX || ch == sep ||
                   ch == QLatin1Char('-') || isDigit(ch);
    // Nothing may go in front of the minus: a 3 typed at the start of "-5" would give "3-5".
    if (allowed && ch != QLatin1Char('-') && value() < 0 && cursorPosition() == 0 && !hasSelectedText())
        allowed = false;
    if (allowed && ch == sep && decimals_ == 0) allowed = false;
    if (!allowed) {
        beep();
        return false;
    }

    // 2. The sign toggles, unless it replaces the whole text.
    if (ch == QLatin1Char('-')) {
        if (allSelected()) return true;
        const double v = value();
        const int pos = cursorPosition();
        // setText() puts the cursor at the end, so it is set back, shifted by the sign added or
        // removed. At zero the key does nothing.
        if (v > 0) {
            setText(QLatin1Char('-') + text());
            setCursorPosition(pos + 1);
        } else if (v < 0) {
            setText(text().mid(1));
            setCursorPosition(std::max(0, pos - 1));
        }
        return false;
    }

    // 3. A second separator jumps to the first; a new one cuts the digits
    // that would follow it down to the decimals.
    if (ch == sep && !allSelected()) {
        const int existing = text().indexOf(sep);
        if (existing >= 0) {
            setCursorPosition(existing + 1);
            return false;
        }
        const int pos = hasSelectedText() ? selectionStart() : cursorPosition();
        // With 2 decimals and the cursor after the 2 in "12345", the text becomes "1234"; the
        // separator then goes in at the cursor and gives "12,34".
        setText(text().left(pos + decimals_));
        setCursorPosition(pos);
    }

    // 4. The decimals limit. Backspace and the clipboard keys never drop a
    // digit: they add none.
    if (u == backspaceKey || u == ctrlC || u == ctrlV || u == ctrlX) return true;
    const QString t = text();
    const int at = t.indexOf(sep);
    const int pos = cursorPosition();
    // Once the decimals are full, a digit typed among them pushes out the last one: with 2
    // decimals, a 9 right after the separator of "12,34" gives "12,93". At the end of the text
    // there is nothing to push out, so the key is refused.
    if (at >= 0 && pos > at && !hasSelectedText() && t.size() - (at + 1) >= decimals_) {
        if (pos < t.size()) {
            setText(t.left(t.size() - 1));
            setCursorPosition(pos);
        } else {
            beep();
            return false;
        }
    }
    return true;
}

void TNumEdit::keyPressEvent(QKeyEvent* event) {
    if (isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Editing keys are turned into control characters so that OnKeyPress and filterCharacter()
    // handle them like typed ones.
    QChar ch;
    if (event->key() == Qt::Key_Backspace)
        ch = QChar(backspaceKey);
    else if (event->matches(QKeySequence::Copy))
        ch = QChar(ctrlC);
    else if (event->matches(QKeySequence::Paste))
        ch = QChar(ctrlV);
    else if (event->matches(QKeySequence::Cut))
        ch = QChar(ctrlX);
    else if (!event->text().isEmpty() && event->text().at(0).isPrint() &&
             !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        ch = event->text().at(0);
    else {
        QLineEdit::keyPressEvent(event); // navigation, Delete, Enter, Tab...
        return;
    }
    event->accept();
    try {
        // Runs before the filter. An exception here drops the key, and so does a null character
        // afterwards.
        if (OnKeyPress) OnKeyPress(*this, ch);
    } catch (const std::exception& e) {
        handleException(e);
        return;
    }
    if (ch.isNull() || !filterCharacter(ch)) return;
    switch (ch.unicode()) {
    case backspaceKey:
        backspace();
        break;
    case ctrlC:
        copy();
        break;
    case ctrlV:
        paste();
        break;
    case ctrlX:
        cut();
        break;
    default:
        insert(QString(ch));
    }
}

// ---- painting ----------------------------------------------------------------

QString TNumEdit::paintedText() const {
    if (!showSeparator_) return fixedText(value());
    QString mask = QStringLiteral("#,##0");
    if (decimals_ > 0) mask += QLatin1Char('.') + QString(decimals_, QLatin1Char('0'));
    return text::formatFloat(mask, value());
}

// The rectangle QLineEdit draws its text in.
static QRect textRect(const TNumEdit& edit) {
    // Filled in by hand because initStyleOption() is protected and this is a free function.
    QStyleOptionFrame panel;
    panel.initFrom(&edit);
    panel.rect = edit.rect();
    panel.lineWidth =
        edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, &edit) : 0;
    panel.midLineWidth = 0;
    panel.state |= QStyle::State_Sunken;
    panel.features = QStyleOptionFrame::None;
    return edit.style()
        ->subElementRect(QStyle::SE_LineEditContents, &panel, &edit)
        .marginsRemoved(edit.textMargins());
}

// For a rectangle from 2 to 101 and a text 40 wide, Left starts at 4, Right at 59 and Center at 51
// - 20 = 31.
int TNumEdit::paintedTextStart(int textWidth) const {
    const QRect r = textRect(*this);
    switch (alignment_) {
    case Alignment::Left:
        return r.left() + horizontalMargin;
    case Alignment::Right:
        return r.right() - textWidth - horizontalMargin;
    case Alignment::Center:
        break;
    }
    return (r.left() + r.right()) / 2 - textWidth / 2;
}

void TNumEdit::paintEvent(QPaintEvent* event) {
    // With the focus the plain text must show, since cursor and selection refer to its characters.
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter p(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &p, this);

    const QString shown = paintedText();
    const QFontMetrics fm(font());
    const QRect r = textRect(*this);
    const int x = paintedTextStart(fm.horizontalAdvance(shown));
    // Vertically where QLineEdit puts its own text, so focusing moves nothing.
    const int y = r.top() + (r.height() - fm.height() + 1) / 2;
    p.setClipRect(r);
    p.setFont(font());
    p.setPen(isEnabled() ? palette().color(QPalette::Text)
                         : palette().color(QPalette::Disabled, QPalette::Text));
    p.drawText(QPoint(x, y + fm.ascent()), shown);
}

} // namespace ui
