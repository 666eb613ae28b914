// Writing a user's file through a temporary file beside it: the target is
// replaced only by a complete file, keeps its mode, survives every failure
// byte for byte, and the leftovers of killed writers go, never anything else.
#include "text/SafeTarget.h"

#include "Files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

mode_t modeOf(const QString& path) {
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

QStringList folder(const QString& path) {
    return QDir(path).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

TEST(SafeTarget, CommitReplacesTheTargetAndKeepsItsMode) {
    QTemporaryDir dir;
    const QString target = dir.filePath("r.txt");
    writeFile(target, "old");
    ::chmod(QFile::encodeName(target).constData(), 0640);
    {
        text::SafeTarget safe(target);
        EXPECT_EQ(QFileInfo(safe.path()).absolutePath(), dir.path());
        safe.write("new ");
        safe.write("text");
        EXPECT_EQ(fileContents(target), "old");
        safe.commit();
    }
    EXPECT_EQ(fileContents(target), "new text");
    EXPECT_EQ(modeOf(target), mode_t(0640));
    EXPECT_EQ(folder(dir.path()), QStringList{"r.txt"});

    // A new file gets the mode any new file gets here, not the temporary's 0600.
    const mode_t mask = ::umask(022);
    text::SafeTarget fresh(dir.filePath("n.txt"));
    fresh.commit();
    ::umask(mask);
    EXPECT_EQ(modeOf(dir.filePath("n.txt")), mode_t(0644));
}

// A library that writes the temporary file by its name.
TEST(SafeTarget, AWriterByNameCommitsWhatItWrote) {
    QTemporaryDir dir;
    const QString target = dir.filePath("r.xlsx");
    text::SafeTarget safe(target);
    writeFile(safe.path(), "by name");
    safe.commit();
    EXPECT_EQ(fileContents(target), "by name");

    // A file put in the temporary file's place is not what was written.
    text::SafeTarget swapped(target);
    ASSERT_TRUE(QFile::remove(swapped.path()));
    writeFile(swapped.path(), "someone else's");
    EXPECT_THROW(swapped.commit(), text::TargetError);
    EXPECT_EQ(fileContents(target), "by name");
}

TEST(SafeTarget, WithoutCommitNothingChangesAndNothingIsLeft) {
    QTemporaryDir dir;
    const QString target = dir.filePath("r.txt");
    writeFile(target, "old contents");
    {
        text::SafeTarget safe(target);
        safe.write("half");
    }
    EXPECT_EQ(fileContents(target), "old contents");
    EXPECT_EQ(folder(dir.path()), QStringList{"r.txt"});
}

// Files may not grow past a limit: the write that crosses it fails with the
// system's words, naming the target, and the old file stays.
TEST(SafeTarget, AFailedWriteNamesTheTargetAndTheCause) {
    QTemporaryDir dir;
    const QString target = dir.filePath("r.txt");
    writeFile(target, "old contents");
    QString message, cause;
    {
        text::SafeTarget safe(target);
        FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.applied());
        try {
            safe.write(QByteArray(3000, 'a'));
            safe.write(QByteArray(3000, 'b'));
            safe.commit();
        } catch (const text::TargetError& e) {
            message = QString::fromUtf8(e.what());
            cause = e.cause();
        }
    }
    EXPECT_EQ(cause, QString::fromLocal8Bit(std::strerror(EFBIG)));
    EXPECT_EQ(message, QStringLiteral("Não foi possível gravar \"%1\": %2").arg(target, cause));
    EXPECT_EQ(fileContents(target), "old contents");
    EXPECT_EQ(folder(dir.path()), QStringList{"r.txt"});
}

// Root writes anywhere, but not below a file.
TEST(SafeTarget, AFolderThatCannotHoldTheFileIsRefusedAtOnce) {
    QTemporaryDir dir;
    writeFile(dir.filePath("plain"), "a file");
    try {
        text::SafeTarget safe(dir.filePath("plain/r.txt"));
        FAIL() << "created below a file";
    } catch (const text::TargetError& e) {
        EXPECT_EQ(e.cause(), QString::fromLocal8Bit(std::strerror(ENOTDIR)));
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(dir.filePath("plain/r.txt"))) << e.what();
    }
}

TEST(SafeTarget, LeftoversOfKilledWritersGoAndNothingElse) {
    QTemporaryDir dir;
    const QStringList leftovers{".r.txt.aB3xZ9", ".r.txt.000000"};
    const QStringList others{".r.txt.aB3xZ",  ".r.txt.aB3xZ9.bak", ".r.txt.aB-xZ9", "r.txt.aB3xZ9",
                             ".s.txt.aB3xZ9", ".r.txt.busy01",     ".r.txt.link01"};
    for (const QString& name : leftovers + others.mid(0, 6))
        writeFile(dir.filePath(name), "restos");
    ASSERT_TRUE(QFile::link(dir.filePath("r.txt.aB3xZ9"), dir.filePath(".r.txt.link01")));
    // A live writer holds its file locked.
    const int busy = ::open(QFile::encodeName(dir.filePath(".r.txt.busy01")).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(busy, 0);
    ASSERT_EQ(::flock(busy, LOCK_EX), 0);
    {
        text::SafeTarget first(dir.filePath("r.txt"));
        // A second writer to the same target leaves the first one's file alone.
        text::SafeTarget second(dir.filePath("r.txt"));
        EXPECT_TRUE(QFile::exists(first.path()));
        first.write("first");
        first.commit();
    }
    ::close(busy);
    QStringList expected = others;
    expected << "r.txt";
    expected.sort();
    EXPECT_EQ(folder(dir.path()), expected);
    EXPECT_EQ(fileContents(dir.filePath("r.txt")), "first");
}

} // namespace
