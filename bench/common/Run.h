// The main of a benchmark that compares paths: run every benchmark through a
// BestTimes reporter, then let the caller print its ratios from the best
// times.
#pragma once

#include "common/BestTimes.h"

#include <QByteArray>
#include <QtGlobal>

#include <functional>

namespace zbench {

// Widgets without a display, unless the caller chose a platform.
inline void offscreenUnlessChosen() {
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
}

inline int runAndPrintRatios(int argc, char** argv, const std::function<void(const BestTimes&)>& ratios) {
    benchmark::Initialize(&argc, argv);
    BestTimes reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    ratios(reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace zbench
