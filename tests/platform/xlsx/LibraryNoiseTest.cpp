// A workbook that cannot be written fails with our message alone: nothing of
// libxlsxwriter's own reporting reaches standard error, which works as
// before once the library call is over.
#include "xlsx/WorkbookWriter.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// What `work` and anything after it in this process printed on standard error.
QByteArray standardErrorOf(const QString& capture, const std::function<void()>& work) {
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    std::FILE* file = std::fopen(QFile::encodeName(capture).constData(), "w");
    if (saved < 0 || !file) return "capture failed";
    ::dup2(::fileno(file), STDERR_FILENO);
    work();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    std::fclose(file);
    QFile read(capture);
    return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray("capture unreadable");
}

TEST(LibraryNoise, AWorkbookThatCannotBeWrittenFailsWithOurMessageAlone) {
    QTemporaryDir dir;
    const QString target = dir.filePath("missing/folder/x.xlsx");
    QString message;
    const QByteArray printed = standardErrorOf(dir.filePath("stderr.txt"), [&] {
        xlsx::WorkbookWriter book(target);
        book.addSheet(QStringLiteral("Plan1")).writeText(0, 0, QStringLiteral("a"));
        try {
            book.close();
        } catch (const xlsx::Error& e) {
            message = QString::fromUtf8(e.what());
        }
        std::fputs("depois\n", stderr); // standard error is ours again
    });
    EXPECT_EQ(printed.toStdString(), "depois\n");
    EXPECT_TRUE(message.startsWith(QStringLiteral("Não foi possível gravar a planilha \"%1\"").arg(target)))
        << message.toStdString();
    EXPECT_FALSE(QFile::exists(target));
}

} // namespace
