// The PDF tools (poppler's, qpdf) run for the PDF tests.
#include "PdfText.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <stdexcept>

// Runs command-line PDF tools as child processes and turns what they print into values the tests
// can check. The helpers for words, layout, fonts, page count and page size go through run(),
// which keeps standard output only, and so through runPdfTool(), where a tool that fails becomes
// an exception. Text is parsed as XML for word boxes and by regular expression for page facts.
// Nothing is cached, so each call starts a new process.
PdfToolRun runPdfTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    // scripts/setup installs the PDF tools: their absence is a broken machine, not a pass.
    if (!p.waitForStarted())
        throw std::runtime_error((program + " is not installed (scripts/setup installs it)").toStdString());
    // The exit status is tested before the exit code, which means nothing after a crash. A run
    // longer than 60 seconds also throws.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error(
            (program + " failed: " + QString::fromUtf8(p.readAllStandardError())).toStdString());
    return {QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

namespace {
QString run(const QString& program, const QStringList& args) {
    return runPdfTool(program, args).out;
}
} // namespace

QVector<PdfWord> pdfWords(const QString& path) {
    QVector<PdfWord> words;
    QXmlStreamReader xml(run("pdftotext", {"-bbox", path, "-"}));
    // Starts at -1 so that the first page element makes it 0; words then carry that 0-based
    // number.
    int page = -1;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QLatin1String("page")) {
            ++page;
        } else if (xml.name() == QLatin1String("word")) {
            const auto a = xml.attributes();
            PdfWord w{page,
                      a.value("xMin").toDouble(),
                      a.value("yMin").toDouble(),
                      a.value("xMax").toDouble(),
                      a.value("yMax").toDouble(),
                      {}};
            // This moves the reader to the closing tag, so the attributes have to be taken before
            // it.
            w.text = xml.readElementText();
            words.push_back(w);
        }
    }
    return words;
}

QVector<PdfWord> pdfWordsInReadingOrder(const QString& path) {
    QVector<PdfWord> words = pdfWords(path);
    std::stable_sort(words.begin(), words.end(), [](const PdfWord& a, const PdfWord& b) {
        if (a.page != b.page) return a.page < b.page;
        if (std::abs(a.yMin - b.yMin) > 1) return a.yMin < b.yMin;
        return a.xMin < b.xMin;
    });
    return words;
}

QString pdfLayoutText(const QString& path) {
    return run("pdftotext", {"-layout", path, "-"});
}

QString pdfFonts(const QString& path) {
    return run("pdffonts", {path});
}

int pdfPageCount(const QString& path) {
    // A line "Pages:   12" gives 12; without such a line the result is -1, which no real count can
    // be.
    const auto m = QRegularExpression("Pages:\\s+(\\d+)").match(run("pdfinfo", {path}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QSizeF pdfPageSize(const QString& path, int page) {
    const QString info = run("pdfinfo", {"-f", QString::number(page), "-l", QString::number(page), path});
    // "Page 1 size: 595 x 842 pts" gives 595 by 842; no match gives an invalid QSizeF.
    const auto m = QRegularExpression("Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+) pts").match(info);
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

const PdfWord* findWord(const QVector<PdfWord>& words, const QString& text) {
    for (const PdfWord& w : words)
        if (w.text == text) return &w;
    // A found pointer refers into the caller's vector and lasts only while that vector is alive
    // and unchanged.
    return nullptr;
}

void keepPdfForALook(const QString& path, const QString& name) {
    if (const QString keep = qEnvironmentVariable("ZANTO_KEEP_PDF"); !keep.isEmpty())
        QFile::copy(path, QDir(keep).filePath(name));
}
