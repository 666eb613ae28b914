/*
 * Turns a spec into a configured QToolButton, which its parent owns through Qt, or the caller when
 * the parent is null.
 */
#include "ui/ToolButton.h"

#include <QToolButton>

namespace ui {

QToolButton* toolButton(QWidget* parent, const ToolButtonSpec& spec) {
    auto* b = new QToolButton(parent);
    b->setObjectName(spec.name);
    b->setText(spec.caption);
    b->setToolTip(spec.hint);
    if (!spec.glyph.isNull()) {
        b->setIcon(spec.glyph);
        b->setToolButtonStyle(spec.caption.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
    }
    b->setAutoRaise(spec.flat);
    if (!spec.takesFocus) b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace ui
