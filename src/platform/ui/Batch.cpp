// Batch detection.
#include "ui/Batch.h"

#include "text/Progress.h"

#include <QApplication>
#include <QGuiApplication>

#include <cstdio>
#include <optional>

namespace ui {

namespace {
// Decides whether someone is there to see a dialog. A value forced through setBatch() wins over
// detection until resetBatch() drops it. Nothing is cached, so batchNote() and other callers see a
// change at their next call.
std::optional<bool>& forced() {
    static std::optional<bool> value;
    return value;
}
} // namespace

bool isBatch() {
    if (forced()) return *forced();
    // A missing application object and one without widgets both count as batch.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return true;
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

void setBatch(bool batch) {
    forced() = batch;
}
void resetBatch() {
    forced().reset();
}

void batchNote(const QString& text) {
    if (!isBatch()) return;
    text::Progress::breakLine();
    std::fprintf(stderr, "%s\n", qUtf8Printable(text));
}

} // namespace ui
