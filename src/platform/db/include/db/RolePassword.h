// The password of the application role ZANTO_USER is a deployment setting:
// the environment variable ZANTO_ROLE_PASSWORD, else the line
// "role_password=..." of the file named by ZANTO_CONFIG (default
// ~/.config/zanto/module.conf). It is never compiled in and never printed.
#pragma once

#include <QString>
#include <optional>

namespace db {

std::optional<QString> rolePasswordSetting();

// Where the setting is looked for, for messages that tell the user how to set
// it (never the password itself).
QString rolePasswordSettingHelp();

} // namespace db
