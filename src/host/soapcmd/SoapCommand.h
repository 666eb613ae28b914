// The host's soap command over the SOAP registries that the module filled
// while it loaded:
//   soap list                         services with namespace and operation count
//   soap wsdl SERVICE                 the service's WSDL with its schemas
//   soap request SERVICE.OPERATION    a request envelope with every parameter present
// args exclude the word "soap". Returns the process exit status.
#pragma once

#include <QStringList>
#include <QTextStream>

int runSoapCommand(const QStringList& args, QTextStream& out, QTextStream& err);
