/*
 * Holds the active language and signals its changes, refusing numbers outside the list.
 */
#include "i18n/LangDispatcher.h"

namespace i18n {

LangDispatcher::LangDispatcher(QStringList languages, QObject* parent)
    : QObject(parent)
    , languages_(std::move(languages)) {}

QString LangDispatcher::languageName(int language) const {
    if (language < 1 || language > languageCount()) return {};
    return languages_[language - 1];
}

bool LangDispatcher::setActiveLanguage(int language) {
    if (language < 1 || language > languageCount()) return false;
    if (language != active_) {
        // Stored before the signal, so slots that read activeLanguage() get the new value.
        // Choosing the active language again succeeds without a signal.
        active_ = language;
        emit languageChanged(language);
    }
    return true;
}

} // namespace i18n
