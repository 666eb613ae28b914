// The progress line of batch runs.
#include "text/Progress.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace text {

namespace {
// The progress whose line on standard error is not ended yet. Batch runs
// print from one thread.
Progress* openLine = nullptr;
} // namespace

Progress::Progress(const QString& label, const QString& unit, int every)
    : label_(label.toUtf8())
    , unit_(unit.isEmpty() ? QByteArray() : ' ' + unit.toUtf8())
    , every_(std::max(every, 1))
    , terminal_(isatty(STDERR_FILENO) == 1) {}

Progress::~Progress() {
    finish();
}

void Progress::finish() {
    if (finished_) return;
    finished_ = true;
    if (printed_ < 0) return;
    if (printed_ != count_) print();
    endLine();
}

void Progress::breakLine() {
    if (openLine) openLine->endLine();
}

void Progress::endLine() {
    if (openLine != this) return;
    openLine = nullptr;
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

void Progress::set(qint64 count) {
    const bool passedMark = count / every_ > std::max<qint64>(printed_, 0) / every_;
    count_ = count;
    if (terminal_ && passedMark && !finished_) print();
}

void Progress::print() {
    if (openLine && openLine != this) openLine->endLine();
    std::fprintf(stderr, "\r%s: %lld%s", label_.constData(), static_cast<long long>(count_),
                 unit_.constData());
    std::fflush(stderr);
    openLine = this;
    printed_ = count_;
}

} // namespace text
