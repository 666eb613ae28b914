// The text grid device.
#include "textprint/TextPrinter.h"

#include "Files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

namespace {

using textprint::TextPrinter;

// Writes cells through a TextPrinter and compares the resulting text grid character by character,
// on a small form of 4 lines by 40 columns. The fixture keeps the report in memory, and grid()
// closes it before rendering the last document, so each use needs its own Abrir. The GridErrors
// tests use printers of their own with real paths and check what OnErro receives and what is left
// on disk when a write fails.
class Grid : public ::testing::Test {
protected:
    void SetUp() override {
        tp.setSomenteMemoria(true);
        tp.OnErro = [](const QString& m) { ADD_FAILURE() << m.toStdString(); };
        tp.TamanhoQteLinhas = 4;
        tp.TamanhoQteColunas = 40;
    }
    QString grid() {
        tp.Fechar();
        return textprint::renderTextGrid(tp.ultimoDocumento());
    }
    TextPrinter tp;
};

TEST_F(Grid, LaterWritesReplaceWhatTheyCoverAndStylesDoNotMatter) {
    tp.Abrir();
    tp.Imp(1, 1, "ABCDEFGH");
    // Replaces columns 3 and 4 only: in the grid a character takes one column even when Expandido
    // doubles its width on paper.
    tp.ImpF(1, 3, "xy", textprint::Expandido | textprint::Negrito);
    tp.Imp(2, 5, "fim");
    // Written after the cell to its right; the columns between the two are filled with blanks.
    tp.Imp(2, 1, "12");
    EXPECT_EQ(grid(), "ABxyEFGH\n12  fim\n\n\n");
}

TEST_F(Grid, TrailingBlanksAreRemovedAndTextOverflowsToTheRight) {
    tp.Abrir();
    tp.Imp(1, 3, "a   ");
    // Columns 38 to 40 take three characters, and the other twelve run past the margin without
    // being cut.
    tp.Imp(2, 38, "passa da margem");
    tp.Imp(3, 1, "      ");
    EXPECT_EQ(grid(), "  a\n" + QString(37, ' ') + "passa da margem\n\n\n");
}

TEST_F(Grid, PagesAreSeparatedByAFormFeedLineAndGrowBelowTheForm) {
    tp.Abrir();
    tp.Imp(1, 1, "p1");
    tp.NovaPagina();
    tp.Imp(6, 2, "abaixo");
    tp.NovaPagina();
    EXPECT_EQ(grid(), "p1\n\n\n\n\f\n\n\n\n\n\n abaixo\n\f\n\n\n\n\n");
}

TEST_F(Grid, AccentsFollowTheSettingAndControlCharactersTakeABlank) {
    tp.Abrir();
    tp.Imp(1, 1, "AÇÃO nº 5 Müller");
    // CR and LF become one blank each, so b keeps its place in column 4.
    tp.Imp(2, 1, "a\r\nb");
    EXPECT_EQ(grid(), "ACAO no 5 Muller\na  b\n\n\n");

    tp.Acentuacao = textprint::TipoAcentuacao::Normal;
    tp.Abrir();
    tp.Imp(1, 1, "AÇÃO");
    EXPECT_EQ(grid(), "AÇÃO\n\n\n\n");
}

TEST_F(Grid, AnEmptyReportIsOneBlankPage) {
    tp.Abrir();
    EXPECT_EQ(grid(), "\n\n\n\n");
}

TEST_F(Grid, WrittenToTheConfiguredFileOnFechar) {
    QTemporaryDir dir;
    const QString path = dir.filePath("espelho.txt");
    tp.setSomenteMemoria(false);
    tp.setTextGridFile(path);
    tp.Abrir();
    tp.Imp(2, 2, "Nota");
    tp.Fechar();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), "\n Nota\n\n\n");
}

TEST(GridErrors, AFileThatCannotBeWrittenIsReportedNotThrown) {
    TextPrinter tp;
    QStringList errors;
    tp.OnErro = [&](const QString& m) { errors << m; };
    tp.setTextGridFile("/nonexistent-folder/x.txt");
    tp.Abrir();
    tp.Imp(1, 1, "x");
    EXPECT_NO_THROW(tp.Fechar());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("/nonexistent-folder/x.txt")) << errors[0].toStdString();
    // The report counts as closed even though its file could not be written.
    EXPECT_FALSE(tp.aberto());
}

// Files may not grow past 4 KB: the grid fails with the system's words and
// the file it was to replace keeps every byte.
TEST(GridErrors, AFullDiskKeepsTheOldFileAndTellsWhy) {
    QTemporaryDir dir;
    const QString grade = dir.filePath("espelho.txt");
    const QByteArray old(20000, 'o');
    writeFile(grade, old);
    TextPrinter tp;
    QStringList errors;
    tp.OnErro = [&](const QString& m) { errors << m; };
    tp.setTextGridFile(grade);
    tp.TamanhoQteColunas = 100;
    tp.Abrir();
    // 70 lines of 90 characters and a line end are 6370 bytes, more than the 4096 allowed.
    for (int linha = 1; linha <= 70; ++linha)
        tp.Imp(linha, 1, QString(90, QLatin1Char('x')));
    {
        FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.applied());
        tp.Fechar();
    }
    ASSERT_EQ(errors.size(), 1) << errors.join('\n').toStdString();
    // EFBIG is the system error for a write past the file size limit.
    EXPECT_EQ(errors[0], QStringLiteral("Não foi possível gravar \"%1\": %2")
                             .arg(grade, QString::fromLocal8Bit(std::strerror(EFBIG))));
    EXPECT_EQ(fileContents(grade), old);
    // Hidden files are listed too, so a leftover temporary file with a dotted name would be seen.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"espelho.txt"});
}

// A file that fails does not keep the other from being written.
TEST(GridErrors, EachFileIsWrittenOnItsOwn) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("espelho.pdf");
    TextPrinter tp;
    QStringList errors;
    tp.OnErro = [&](const QString& m) { errors << m; };
    tp.setTextGridFile("/nonexistent-folder/x.txt");
    tp.setPdfFile(pdf);
    tp.Abrir();
    tp.Imp(1, 1, "x");
    tp.Fechar();
    EXPECT_EQ(errors.size(), 1);
    // The PDF must exist although the grid, set up before it, failed.
    EXPECT_TRUE(fileContents(pdf).startsWith("%PDF-"));
}

} // namespace
