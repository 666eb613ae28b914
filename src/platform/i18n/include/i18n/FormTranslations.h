// The translations of one form: for each component (by object name) and text
// property, the text in each language of the dispatcher. Applying them walks
// the form's children, so a form re-translates itself when the dispatcher's
// language changes.
#pragma once

#include "i18n/LangDispatcher.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <vector>

namespace i18n {

class FormTranslations {
public:
    // texts: one per language, in the dispatcher's order; a missing or empty
    // entry falls back to the first language's text.
    void add(const QString& objectName, const char* property, const QStringList& texts);
    void apply(QObject* form, int language) const;
    QString text(const QString& objectName, const char* property, int language) const;

    // Applies now and again on every language change, while form lives.
    void subscribe(QObject* form, LangDispatcher& dispatcher) const;

private:
    struct Entry {
        QString objectName;
        QByteArray property;
        QStringList texts;
    };
    const Entry* find(const QString& objectName, const char* property) const;
    std::vector<Entry> entries_;
};

} // namespace i18n
