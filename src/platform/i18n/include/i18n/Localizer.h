// The grid toolkit's localizer: it loads a translation file listing several
// languages, one of which is selected and activated; controls created after
// that show their built-in texts translated.
//
// File format (INI): one section per language, in file order; each key is a
// resource name of a built-in text, its value the translation:
//   [Português (Brasil)]
//   sdxGridNoDataInfo=<Sem dados para exibir>
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace i18n {

class Localizer {
public:
    // Reads the file; false (and nothing loaded) when it cannot be read.
    bool loadFromFile(const QString& path);
    const QStringList& languages() const { return languages_; }

    // Positions count from 0; a position beyond the list selects the last one.
    void selectLanguage(int position);
    int selectedLanguage() const { return selected_; }

    void activate();
    bool active() const { return active_; }

    // The translation of a built-in text while active, else the fallback.
    QString translate(const QString& resourceName, const QString& fallback) const;

    // The localizer that controls consult; null when none is active.
    static const Localizer* current();

    ~Localizer();

private:
    QStringList languages_;
    std::vector<QHash<QString, QString>> texts_;
    int selected_ = -1;
    bool active_ = false;
};

} // namespace i18n
