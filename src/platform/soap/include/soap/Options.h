// The bracket form of registration options: [Key="value", Other="value"].
#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace soap {

class Options {
public:
    // Empty text is no options; anything else must be the bracket form.
    static Options parse(const QString& text); // throws SoapError
    static QString format(const QList<QPair<QString, QString>>& settings);

    QString value(const QString& key) const; // empty when absent
    bool contains(const QString& key) const;
    const QList<QPair<QString, QString>>& settings() const { return settings_; }

private:
    QList<QPair<QString, QString>> settings_;
};

} // namespace soap
