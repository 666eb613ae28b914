// Output paths checked against the database folder and against each other.
#include "text/OutputPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace text {

namespace {

// Decides whether requested output files collide with each other or with a database folder, and
// detects whether a run wrote a file. Paths are first turned into a Place, which holds a resolved
// name and, for an existing file, its device and inode. refusedOutputs compares these, repeats
// first and the folder second, and returns the first conflict. FileMark works separately,
// comparing file status taken at construction with a later look.
struct Place {
    QString real;        // links resolved; of the folder when the file is not there yet
    bool exists = false; // then dev and ino name the file
    dev_t dev = 0;
    ino_t ino = 0;
};

Place placeOf(const QString& path) {
    Place p;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        p.exists = true;
        p.dev = st.st_dev;
        p.ino = st.st_ino;
    }
    const QFileInfo info(path);
    if (p.exists) {
        p.real = info.canonicalFilePath();
    } else {
        const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
        // A file that does not exist yet has no canonical path, so its folder is resolved and the
        // name appended; if the folder is missing too, the cleaned absolute path has to do.
        p.real = folder.isEmpty() ? QDir::cleanPath(info.absoluteFilePath())
                                  : folder + QLatin1Char('/') + info.fileName();
    }
    return p;
}

bool sameFile(const Place& a, const Place& b) {
    // The name alone would miss hard links, which share device and inode under different paths.
    return a.real == b.real || (a.exists && b.exists && a.dev == b.dev && a.ino == b.ino);
}

} // namespace

OutputRefusal refusedOutputs(const QList<Output>& outputs, const QString& databaseFolder) {
    QList<Output> asked;
    QList<Place> places;
    for (const Output& o : outputs) {
        if (o.path.isEmpty()) continue;
        asked << o;
        // places runs parallel to asked, so one index serves both lists.
        places << placeOf(o.path);
    }
    for (qsizetype i = 0; i < asked.size(); ++i)
        for (qsizetype j = i + 1; j < asked.size(); ++j)
            if (sameFile(places[i], places[j]))
                return {OutputRefusal::Why::SameFile, asked[j].option, asked[i].option, asked[j].path};

    const QString folder =
        databaseFolder.isEmpty() ? QString() : QFileInfo(databaseFolder).canonicalFilePath();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return {};
    QList<Place> databaseFiles;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        databaseFiles << placeOf(dir.filePath(name));
    for (qsizetype i = 0; i < asked.size(); ++i) {
        const Place& p = places[i];
        // The added slash keeps a sibling apart: /data/db2 does not count as inside /data/db.
        bool refused = p.real == folder || p.real.startsWith(folder + QLatin1Char('/'));
        // Catches outputs outside the folder that are the same file as one of its entries, through
        // a hard link or a symbolic link in the folder.
        for (const Place& file : databaseFiles)
            refused = refused || sameFile(p, file);
        if (refused) return {OutputRefusal::Why::InDatabaseFolder, asked[i].option, {}, asked[i].path};
    }
    return {};
}

// look() reads path_, so path_ must stay declared before before_ in the class.
FileMark::FileMark(const QString& path)
    : path_(QFile::encodeName(path))
    , before_(look()) {}

// A file missing now counts as not written, even if it existed before; one that has appeared since
// counts as written. Otherwise a changed inode reveals a replacement, and size or modification
// time a write in place.
bool FileMark::written() const {
    const std::optional<struct stat> now = look();
    if (!now) return false;
    if (!before_) return true;
    return now->st_dev != before_->st_dev || now->st_ino != before_->st_ino ||
           now->st_size != before_->st_size || now->st_mtim.tv_sec != before_->st_mtim.tv_sec ||
           now->st_mtim.tv_nsec != before_->st_mtim.tv_nsec;
}

std::optional<struct stat> FileMark::look() const {
    struct stat s {};
    if (path_.isEmpty() || ::stat(path_.constData(), &s) != 0) return std::nullopt;
    return s;
}

} // namespace text
