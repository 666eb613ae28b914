// Peak memory measured in a process of its own: the benchmark runs itself
// again with "--memory=<argument>", the child does one run and prints its
// peak resident memory, the parent reads the number. A process of its own
// keeps what the other benchmarks allocated out of the figure.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>

#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

namespace zbench {

// A value of /proc/self/status in KiB ("VmHWM:", "VmRSS:"); -1 when unread.
inline long statusKb(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(std::strlen(key))).trimmed().split(' ').first().toLong();
    return -1;
}

// The argument of "--memory=<argument>" when this process is such a child.
inline std::optional<QString> memoryRunArgument(int argc, char** argv) {
    constexpr const char* kFlag = "--memory=";
    if (argc == 2 && std::strncmp(argv[1], kFlag, std::strlen(kFlag)) == 0)
        return QString::fromLocal8Bit(argv[1] + std::strlen(kFlag));
    return std::nullopt;
}

// What a child prints last: its peak, less `baselineKb` when given.
inline void printPeak(long baselineKb = 0) {
    std::printf("%ld\n", statusKb("VmHWM:") - baselineKb);
}

// Runs `self` as a memory child and returns the numbers of the last line it
// printed (empty when it printed none).
inline std::vector<long> numbersOfChild(const char* self, const QString& argument) {
    QProcess p;
    p.start(QString::fromLocal8Bit(self), {QStringLiteral("--memory=") + argument});
    p.waitForFinished(-1);
    std::vector<long> numbers;
    for (const QByteArray& n : p.readAllStandardOutput().trimmed().split('\n').last().split(' '))
        if (!n.isEmpty()) numbers.push_back(n.toLong());
    return numbers;
}

// The one number a child printed with printPeak.
inline long peakOfChild(const char* self, const QString& argument) {
    const std::vector<long> numbers = numbersOfChild(self, argument);
    return numbers.empty() ? -1 : numbers.front();
}

} // namespace zbench
