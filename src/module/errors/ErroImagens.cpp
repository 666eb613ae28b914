/*
 * Paints the error window's background and icon at run time, so no image file is loaded; each call
 * returns a fresh pixmap and shares no state.
 */
#include "ErroImagens.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>

QPixmap ErroFundo(QSize size) {
    QPixmap pixmap(size);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // A pale band behind the icon and a rule framing the borderless window.
    QLinearGradient band(0, 0, 0, size.height());
    band.setColorAt(0, QColor(222, 231, 245));
    band.setColorAt(1, QColor(244, 247, 252));
    p.fillRect(QRect(0, 0, 72, size.height()), band);
    p.setPen(QPen(QColor(10, 36, 106), 2));
    // Inset by 1 so that the 2 pixel pen, centred on its path, stays wholly inside the pixmap.
    p.drawRect(QRectF(1, 1, size.width() - 2, size.height() - 2));
    return pixmap;
}

QPixmap ErroIcone(int side) {
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(196, 32, 32));
    p.drawEllipse(QRectF(1, 1, side - 2, side - 2));
    QFont font;
    font.setBold(true);
    // In pixels, so the mark scales with the circle: a side of 48 gives 32.
    font.setPixelSize(side * 2 / 3);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, side, side), Qt::AlignCenter, QStringLiteral("!"));
    return pixmap;
}
