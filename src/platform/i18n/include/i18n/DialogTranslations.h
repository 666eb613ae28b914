// A form's translations of the standard message dialogs' captions and buttons,
// one text per language of the dispatcher, keyed by the dialog's own text
// ("Warning", "&Yes"). Each language installs its column for all message
// boxes shown afterwards; an empty text keeps the platform's own.
#pragma once

#include "i18n/LangDispatcher.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <vector>

namespace i18n {

class DialogTranslations {
public:
    void add(const QString& standard, const QStringList& texts);
    void apply(int language) const;
    // The text for a language (the standard text itself for a missing entry).
    QString text(const QString& standard, int language) const;

    // Applies now and on every language change while owner lives.
    void subscribe(QObject* owner, LangDispatcher& dispatcher) const;

private:
    struct Entry {
        QString standard;
        QStringList texts;
    };
    std::vector<Entry> entries_;
};

} // namespace i18n
