// What ZANTO.PKG_ERRO.MENSAGEM_ERRO computes: the Oracle errors found in a
// message, each turned into a plain Portuguese sentence for the user.
#pragma once

#include <QString>
#include <functional>

namespace hostdb {

// Gives the installation's own text for a named constraint, or an empty text.
using ConstraintText = std::function<QString(const QString& constraintName)>;

// One line per distinct error of the message (the PL/SQL call stack,
// ORA-06512, is dropped); a message without any ORA code comes back trimmed.
QString mensagemErro(const QString& message, const ConstraintText& constraintText = {});

} // namespace hostdb
