// The language dispatcher: a fixed list of user-interface languages and the
// active one (1-based). Forms subscribe to it and translate themselves again
// whenever the active language changes.
#pragma once

#include <QObject>
#include <QStringList>

namespace i18n {

class LangDispatcher : public QObject {
    Q_OBJECT
public:
    explicit LangDispatcher(QStringList languages, QObject* parent = nullptr);

    int languageCount() const { return int(languages_.size()); }
    QString languageName(int language) const; // empty outside 1..languageCount()
    int activeLanguage() const { return active_; }
    // A language outside the list is refused: the active one stays.
    bool setActiveLanguage(int language);

signals:
    void languageChanged(int language);

private:
    QStringList languages_;
    int active_ = 1;
};

} // namespace i18n
