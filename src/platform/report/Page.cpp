// Page fonts and texts.
#include "report/Page.h"

#include <QFont>
#include <QStringList>

namespace report {

QFont Font::toQFont() const {
    QFont f(family);
    f.setPointSizeF(size);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    // unhinted glyphs advance as on paper, so the screen keeps the layout's widths
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

int Page::fontIndex(const Font& font) {
    for (size_t i = 0; i < fonts.size(); ++i)
        if (fonts[i] == font) return int(i);
    fonts.push_back(font);
    return int(fonts.size() - 1);
}

QStringList Page::texts() const {
    QStringList out;
    for (const DrawOp& op : ops)
        if (op.kind == DrawOp::Kind::Text) out << op.text;
    return out;
}

} // namespace report
