// SQL scripts as SQL*Plus reads them: statements end at a ";" outside string
// literals, quoted names and comments, or at a line holding only "/". A
// PL/SQL block (BEGIN, DECLARE, CREATE [OR REPLACE] PROCEDURE, FUNCTION,
// PACKAGE, TRIGGER or TYPE) holds its own ";" and ends only at a "/" line or
// the end of the script. Comments before a statement are dropped; a
// statement keeps its own, and a block its closing "END;". A comment, literal
// or quoted name left open throws std::runtime_error naming its line.
#pragma once

#include <QString>
#include <QStringList>

namespace db {

QStringList splitScript(const QString& script);

// The statements of a UTF-8 script file; "-" reads standard input. Throws
// std::runtime_error when the file cannot be read.
QStringList readScript(const QString& path);

} // namespace db
