// Opening a workbook: the programs are tried in order, the first that starts wins.
#include "xlsx/OpenSpreadsheet.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// PATH holds only a folder with the given programs, each a link to true.
class OnlyPrograms {
public:
    explicit OnlyPrograms(const QStringList& programs)
        : oldPath_(qgetenv("PATH")) {
        for (const QString& name : programs)
            QFile::link(QStandardPaths::findExecutable(QStringLiteral("true")), dir_.filePath(name));
        qputenv("PATH", QFile::encodeName(dir_.path()));
    }
    ~OnlyPrograms() { qputenv("PATH", oldPath_); }

private:
    QTemporaryDir dir_;
    QByteArray oldPath_;
};

TEST(OpenSpreadsheet, TriesLibreOfficeThenSofficeThenTheDesktopOpener) {
    struct Case {
        QStringList installed;
        QString started;
    } cases[] = {
        {{"xdg-open", "soffice", "libreoffice"}, "libreoffice"},
        {{"xdg-open", "soffice"}, "soffice"},
        {{"xdg-open"}, "xdg-open"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        OnlyPrograms only(c.installed);
        EXPECT_EQ(xlsx::openInSpreadsheet(QStringLiteral("/tmp/x.xlsx")), c.started)
            << c.installed.join(',').toStdString();
    }
}

} // namespace
