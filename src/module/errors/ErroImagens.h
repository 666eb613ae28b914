// The error window's two pictures, drawn by the module itself.
#pragma once

#include <QPixmap>
#include <QSize>

QPixmap ErroFundo(QSize size);
QPixmap ErroIcone(int side);
