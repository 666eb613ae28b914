// Settings that belong to a deployment rather than to the code: read from the
// environment or from the module's configuration file, never logged.
#pragma once

#include <QString>
#include <optional>

// ZANTO_ROLE_PASSWORD, else role_password= in the file named by ZANTO_CONFIG
// (default ~/.config/zanto/module.conf).
std::optional<QString> RolePasswordSetting();
