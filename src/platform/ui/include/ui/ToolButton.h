// The one way a window makes a tool button: named, captioned, with its hint
// and glyph. Windows that style their buttons further (bold captions, fixed
// sizes) start from this one.
#pragma once

#include <QIcon>
#include <QString>

class QToolButton;
class QWidget;

namespace ui {

struct ToolButtonSpec {
    QString name;           // the object name code and tests find the button by
    QString caption;        // may hold an & mnemonic; under the glyph when there is one
    QString hint;           // the tooltip
    QIcon glyph;            // none: the caption alone; no caption: the glyph alone
    bool flat = true;       // raised only under the mouse
    bool takesFocus = true; // false: clicking it leaves the focus where it was
};

QToolButton* toolButton(QWidget* parent, const ToolButtonSpec& spec);

} // namespace ui
