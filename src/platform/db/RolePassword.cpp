/*
 * Finds one setting in two places, the environment first and then a configuration file, and builds
 * the help text from the same names so both agree.
 */
#include "db/RolePassword.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

namespace db {

namespace {

const char* const environmentName = "ZANTO_ROLE_PASSWORD";
const QLatin1String fileKey("role_password=");

QString configurationFile() {
    const QString named = qEnvironmentVariable("ZANTO_CONFIG");
    if (!named.isEmpty()) return named;
    return QDir::homePath() + QStringLiteral("/.config/zanto/module.conf");
}

} // namespace

std::optional<QString> rolePasswordSetting() {
    const QByteArray fromEnvironment = qgetenv(environmentName);
    // An empty variable counts as unset and falls through to the file.
    if (!fromEnvironment.isEmpty()) return QString::fromUtf8(fromEnvironment);
    QFile file(configurationFile());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return std::nullopt;
    QTextStream in(&file);
    while (!in.atEnd()) {
        // Trimming allows an indented key, but also drops blanks ending the value.
        const QString line = in.readLine().trimmed();
        if (line.startsWith(fileKey)) {
            const QString value = line.mid(fileKey.size());
            // An empty value does not end the search; the first non-empty one wins.
            if (!value.isEmpty()) return value;
        }
    }
    return std::nullopt;
}

QString rolePasswordSettingHelp() {
    return QStringLiteral("set the environment variable %1, or a line \"%2<password>\" in %3")
        .arg(QLatin1String(environmentName), fileKey, configurationFile());
}

} // namespace db
