/*
 * Looks up the role password, first in the environment and then in a configuration file, whose
 * path can itself come from the environment.
 */
#include "datamodule/DeploymentSettings.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

static QString configurationFile()
{
    const QString named = qEnvironmentVariable("ZANTO_CONFIG");
    if (!named.isEmpty())
        return named;
    return QDir::homePath() + QStringLiteral("/.config/zanto/module.conf");
}

std::optional<QString> RolePasswordSetting()
{
    const QByteArray fromEnvironment = qgetenv("ZANTO_ROLE_PASSWORD");
    if (!fromEnvironment.isEmpty())
        return QString::fromUtf8(fromEnvironment);
    QFile file(configurationFile());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        // The first matching line wins. An empty value returns an empty string, not nullopt, and
        // the trim above removes trailing spaces.
        if (line.startsWith(QStringLiteral("role_password=")))
            return line.mid(int(qstrlen("role_password=")));
    }
    return std::nullopt;
}
