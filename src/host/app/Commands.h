// The host's commands: init, info, mirror, soap, gui.
#pragma once

#include <QMap>
#include <QStringList>
#include <QTextStream>

int runCommand(const QStringList& args, int& argc, char** argv, QTextStream& out, QTextStream& err);

// --name value options of a command line; flags take no value.
class Options {
public:
    Options(const QStringList& args, const QStringList& flags);
    QString value(const QString& name, const QString& fallback = {}) const;
    bool has(const QString& name) const;
    int intValue(const QString& name, int fallback) const;
    QString required(const QString& name) const;
    const QStringList& positional() const { return positional_; }

private:
    QMap<QString, QString> values_;
    QStringList positional_;
};
