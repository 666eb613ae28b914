// A program started with a full disk under one folder: the environment that
// preloads the write shim (FullDiskShim.cpp) into it.
#pragma once

#include <QFileInfo>
#include <QProcessEnvironment>
#include <QString>

namespace testsupport {

// env, with the disk under folder full once freeBytes more bytes went there.
inline QProcessEnvironment withFullDisk(QProcessEnvironment env, const QString& folder,
                                        qint64 freeBytes = 0) {
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(ZANTO_FULL_DISK_SHIM));
    // The shim compares the real paths of open files.
    env.insert(QStringLiteral("ZANTO_FULL_DISK_UNDER"), QFileInfo(folder).canonicalFilePath());
    env.insert(QStringLiteral("ZANTO_FULL_DISK_FREE"), QString::number(freeBytes));
    // A sanitizer's runtime would refuse a library loaded before it.
    const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    env.insert(QStringLiteral("ASAN_OPTIONS"), (asan.isEmpty() ? QString() : asan + QLatin1Char(':')) +
                                                   QStringLiteral("verify_asan_link_order=0"));
    return env;
}

} // namespace testsupport
