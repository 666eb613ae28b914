/*
 * Keeps a list of standard dialog texts with their translations and installs one language's column
 * in the dialog texts of ui, which are shared rather than held per form.
 */
#include "i18n/DialogTranslations.h"

#include "ui/DialogTexts.h"

namespace i18n {

void DialogTranslations::add(const QString& standard, const QStringList& texts) {
    entries_.push_back({standard, texts});
}

QString DialogTranslations::text(const QString& standard, int language) const {
    for (const Entry& e : entries_)
        if (e.standard == standard)
            return language >= 1 && language <= e.texts.size() && !e.texts[language - 1].isEmpty()
                       ? e.texts[language - 1]
                       : standard;
    return standard;
}

void DialogTranslations::apply(int language) const {
    for (const Entry& e : entries_) {
        const QString own = language >= 1 && language <= e.texts.size() ? e.texts[language - 1] : QString();
        // Clearing matters when switching: otherwise the previous language's text would stay
        // installed.
        if (own.isEmpty())
            ui::clearDialogText(e.standard);
        else
            ui::setDialogText(e.standard, own);
    }
}

void DialogTranslations::subscribe(QObject* owner, LangDispatcher& dispatcher) const {
    apply(dispatcher.activeLanguage());
    // The connection ends with owner, but the lambda holds this, so the translations must live at
    // least as long as owner or the dispatcher.
    QObject::connect(&dispatcher, &LangDispatcher::languageChanged, owner,
                     [this](int language) { apply(language); });
}

} // namespace i18n
