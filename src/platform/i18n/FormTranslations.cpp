/*
 * Stores translated property values by object name and writes them into a live form through Qt's
 * property system. Both text and apply choose the language through pick, so they agree on the
 * fallback.
 */
#include "i18n/FormTranslations.h"

#include <QVariant>

namespace i18n {

void FormTranslations::add(const QString& objectName, const char* property, const QStringList& texts) {
    entries_.push_back({objectName, QByteArray(property), texts});
}

const FormTranslations::Entry* FormTranslations::find(const QString& objectName, const char* property) const {
    for (const Entry& e : entries_)
        if (e.objectName == objectName && e.property == property) return &e;
    return nullptr;
}

static QString pick(const QStringList& texts, int language) {
    // With the texts "Open" and "", language 2 gives "Open", as does language 3 or 0.
    if (language >= 1 && language <= texts.size() && !texts[language - 1].isEmpty())
        return texts[language - 1];
    return texts.isEmpty() ? QString() : texts.first();
}

QString FormTranslations::text(const QString& objectName, const char* property, int language) const {
    const Entry* e = find(objectName, property);
    return e ? pick(e->texts, language) : QString();
}

void FormTranslations::apply(QObject* form, int language) const {
    for (const Entry& e : entries_) {
        // The form itself can be an entry's target, which findChild would miss as it searches only
        // descendants. An entry whose object is not found is skipped.
        QObject* target = form->objectName() == e.objectName ? form : form->findChild<QObject*>(e.objectName);
        if (target) target->setProperty(e.property.constData(), pick(e.texts, language));
    }
}

void FormTranslations::subscribe(QObject* form, LangDispatcher& dispatcher) const {
    apply(form, dispatcher.activeLanguage());
    // The lambda also holds this, so the translations must outlive the connection.
    QPointer<QObject> guard(form);
    // The connection dies with the form: it is its context object.
    QObject::connect(&dispatcher, &LangDispatcher::languageChanged, form, [this, guard](int language) {
        if (guard) apply(guard, language);
    });
}

} // namespace i18n
