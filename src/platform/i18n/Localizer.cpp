/*
 * Reads translations from a text file with one [language] section after another and looks names up
 * in the selected one. The order is load, select if the first language is not wanted, then
 * activate; until then translate returns the fallback. Activating also makes the object the one
 * that current() returns.
 */
#include "i18n/Localizer.h"

#include <QFile>
#include <QStringDecoder>

namespace i18n {

namespace {
// Not owned; the destructor resets it so that current() does not return a destroyed object.
const Localizer* g_current = nullptr;
}

Localizer::~Localizer() {
    if (g_current == this) g_current = nullptr;
}

bool Localizer::loadFromFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray raw = file.readAll();
    // Translation files are written by people on Windows: accept UTF-8 and
    // fall back to Latin-1 when the bytes are not valid UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString content = utf8.decode(raw);
    if (utf8.hasError()) content = QString::fromLatin1(raw);
    if (content.startsWith(QChar(0xFEFF))) content.remove(0, 1);

    // Filled locally and stored at the end; languages and texts grow together, so one position
    // serves both.
    QStringList languages;
    std::vector<QHash<QString, QString>> texts;
    for (QString line : content.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            languages << line.mid(1, line.size() - 2).trimmed();
            texts.emplace_back();
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Skips lines without a name and entries before the first section.
        if (eq <= 0 || texts.empty()) continue;
        QString value = line.mid(eq + 1);
        // Quotes keep outer spaces that trimming the line would remove: A=" b " gives " b ".
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        texts.back().insert(line.left(eq).trimmed(), value);
    }
    languages_ = languages;
    texts_ = std::move(texts);
    selected_ = languages_.isEmpty() ? -1 : 0;
    return true;
}

void Localizer::selectLanguage(int position) {
    if (languages_.isEmpty()) {
        selected_ = -1;
        return;
    }
    // With three languages, 7 becomes 2 and -1 becomes 0.
    selected_ = std::clamp(position, 0, int(languages_.size()) - 1);
}

void Localizer::activate() {
    active_ = selected_ >= 0;
    if (active_) g_current = this;
}

QString Localizer::translate(const QString& resourceName, const QString& fallback) const {
    if (!active_ || selected_ < 0) return fallback;
    return texts_[size_t(selected_)].value(resourceName, fallback);
}

const Localizer* Localizer::current() {
    return g_current;
}

} // namespace i18n
