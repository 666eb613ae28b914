// The script reader: one pass over the text, tracking literals, quoted
// names and comments, so that a ";" or "/" inside them splits nothing.
#include "db/Script.h"

#include <QFile>
#include <cstdio>
#include <stdexcept>

namespace db {

namespace {

// A script cut short (an unclosed comment or quote) must not run as if the
// rest were commented out: the error names the line where it opens.
[[noreturn]] void unclosed(const QString& s, qsizetype at, const char* what) {
    const qsizetype line = s.left(at).count(QLatin1Char('\n')) + 1;
    throw std::runtime_error(
        QStringLiteral("line %1: %2 is not closed").arg(line).arg(QLatin1String(what)).toStdString());
}

// The index after the comment opened by "/*" at i.
qsizetype commentEnd(const QString& s, qsizetype i) {
    const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
    if (end < 0) unclosed(s, i, "comment /*");
    return end + 2;
}

bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#');
}

// Skips blanks and comments from i; the index of the next code character.
qsizetype skipBlanks(const QString& s, qsizetype i) {
    while (i < s.size()) {
        if (s[i].isSpace()) {
            ++i;
        } else if (s.mid(i, 2) == QLatin1String("--")) {
            const qsizetype end = s.indexOf(QLatin1Char('\n'), i);
            i = end < 0 ? s.size() : end + 1;
        } else if (s.mid(i, 2) == QLatin1String("/*")) {
            i = commentEnd(s, i);
        } else {
            break;
        }
    }
    return i;
}

// Whether the statement starting at i is a PL/SQL block, from its first words.
bool startsBlock(const QString& s, qsizetype i) {
    QStringList words;
    while (words.size() < 4 && i < s.size() && isWordChar(s[i])) {
        const qsizetype begin = i;
        while (i < s.size() && isWordChar(s[i]))
            ++i;
        words << s.mid(begin, i - begin).toUpper();
        i = skipBlanks(s, i);
    }
    if (words.isEmpty()) return false;
    if (words[0] == QLatin1String("BEGIN") || words[0] == QLatin1String("DECLARE")) return true;
    if (words[0] != QLatin1String("CREATE")) return false;
    int k = 1;
    if (words.size() > 2 && words[1] == QLatin1String("OR") && words[2] == QLatin1String("REPLACE")) k = 3;
    static const QStringList kinds{QStringLiteral("PROCEDURE"), QStringLiteral("FUNCTION"),
                                   QStringLiteral("PACKAGE"), QStringLiteral("TRIGGER"),
                                   QStringLiteral("TYPE")};
    return k < words.size() && kinds.contains(words[k]);
}

// Whether the line starting at i holds only "/"; end receives the index after it.
bool slashLine(const QString& s, qsizetype i, qsizetype& end) {
    qsizetype j = i;
    while (j < s.size() && s[j] != QLatin1Char('\n') && s[j].isSpace())
        ++j;
    if (j >= s.size() || s[j] != QLatin1Char('/')) return false;
    ++j;
    while (j < s.size() && s[j] != QLatin1Char('\n') && s[j].isSpace())
        ++j;
    if (j < s.size() && s[j] != QLatin1Char('\n')) return false;
    end = j < s.size() ? j + 1 : j;
    return true;
}

} // namespace

QStringList splitScript(const QString& script) {
    QStringList statements;
    qsizetype start = -1; // of the statement being read
    bool block = false;
    auto finish = [&](qsizetype end) {
        if (start >= 0) {
            const QString text = script.mid(start, end - start).trimmed();
            if (!text.isEmpty()) statements << text;
        }
        start = -1;
        block = false;
    };
    qsizetype i = 0;
    bool lineStart = true;
    while (i < script.size()) {
        qsizetype after = 0;
        if (lineStart && slashLine(script, i, after)) {
            finish(i);
            i = after;
            continue;
        }
        lineStart = false;
        const QChar c = script[i];
        if (start < 0) {
            // Blanks and comments before a statement belong to none.
            if (c.isSpace()) {
                lineStart = c == QLatin1Char('\n');
                ++i;
                continue;
            }
            if (script.mid(i, 2) == QLatin1String("--")) {
                const qsizetype end = script.indexOf(QLatin1Char('\n'), i);
                i = end < 0 ? script.size() : end;
                continue;
            }
            if (script.mid(i, 2) == QLatin1String("/*")) {
                i = commentEnd(script, i);
                continue;
            }
            start = i;
            block = startsBlock(script, i);
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A literal or quoted name; a doubled quote stays inside it.
            qsizetype j = i + 1;
            while (j < script.size()) {
                if (script[j] == c) {
                    if (j + 1 < script.size() && script[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            if (j == script.size())
                unclosed(script, i, c == QLatin1Char('\'') ? "quoted string" : "quoted name");
            i = j + 1;
            continue;
        }
        if (c == QLatin1Char('-') && script.mid(i, 2) == QLatin1String("--")) {
            const qsizetype end = script.indexOf(QLatin1Char('\n'), i);
            i = end < 0 ? script.size() : end;
            continue;
        }
        if (c == QLatin1Char('/') && script.mid(i, 2) == QLatin1String("/*")) {
            i = commentEnd(script, i);
            continue;
        }
        if (c == QLatin1Char(';') && !block) {
            finish(i);
            ++i;
            continue;
        }
        if (c == QLatin1Char('\n')) lineStart = true;
        ++i;
    }
    finish(script.size());
    return statements;
}

QStringList readScript(const QString& path) {
    QFile file(path);
    const bool opened =
        path == QLatin1String("-") ? file.open(stdin, QIODevice::ReadOnly) : file.open(QIODevice::ReadOnly);
    if (!opened)
        throw std::runtime_error(
            QStringLiteral("cannot read %1: %2").arg(path, file.errorString()).toStdString());
    try {
        return splitScript(QString::fromUtf8(file.readAll()));
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(path.toStdString() + ": " + e.what());
    }
}

} // namespace db
