// The soap command of zanto-host.
#include "soapcmd/SoapCommand.h"

#include "hostmessages/Messages.h"

#include "soap/InvokableRegistry.h"
#include "soap/MessageWriter.h"
#include "soap/SampleValues.h"
#include "soap/SoapError.h"
#include "soap/WsdlEmitter.h"

namespace {

using hostmsg::Msg;

QStringList serviceNames() {
    QStringList names;
    for (const soap::InterfaceInfo* i : soap::invokableRegistry().interfaces())
        names << i->name;
    return names;
}

// Finds a service by name, or reports the unknown name along with the registered ones and returns
// null. Callers then only have to return status 1.
const soap::InterfaceInfo* service(const QString& name, QTextStream& err) {
    if (const soap::InterfaceInfo* info = soap::invokableRegistry().find(name)) return info;
    err << "zanto-host soap: "
        << hostmsg::text(Msg::SoapNoService, {name, serviceNames().join(QStringLiteral(", "))}) << "\n";
    return nullptr;
}

int list(QTextStream& out) {
    for (const soap::InterfaceInfo* i : soap::invokableRegistry().interfaces()) {
        const soap::InterfaceRegistration r = soap::invokableRegistry().registration(*i);
        // The width stays in force on the stream until changed, so it is set back to 0 right after
        // the name; otherwise the namespace and the count would be padded as well.
        out << qSetFieldWidth(9) << Qt::left << i->name << qSetFieldWidth(0) << r.ns << "  "
            << i->methods.size() << " operations\n";
    }
    return 0;
}

int wsdl(const QString& name, QTextStream& out, QTextStream& err) {
    const soap::InterfaceInfo* info = service(name, err);
    if (!info) return 1;
    out << QString::fromUtf8(soap::WsdlEmitter().wsdl(*info));
    return 0;
}

int request(const QString& qualified, QTextStream& out, QTextStream& err) {
    const int dot = qualified.indexOf(QLatin1Char('.'));
    // Both sides of the first dot must be non-empty: "A" gives -1, ".B" gives 0, and in "A." the
    // dot is the last character. "A.B.C" passes, as service A and operation "B.C".
    if (dot <= 0 || dot == qualified.size() - 1) {
        err << "zanto-host soap: " << hostmsg::text(Msg::SoapExpectedOperation, {qualified}) << "\n";
        return 2;
    }
    const soap::InterfaceInfo* info = service(qualified.left(dot), err);
    if (!info) return 1;
    const QString operation = qualified.mid(dot + 1);
    const soap::MethodDecl* method = info->method(operation);
    // The service exists but lacks the operation, which is status 1 like an unknown service;
    // status 2 is kept for malformed arguments.
    if (!method) {
        err << "zanto-host soap: " << hostmsg::text(Msg::SoapNoOperation, {info->name, operation}) << "\n";
        return 1;
    }
    soap::MessageWriter writer;
    writer.setIndented(true);
    out << QString::fromUtf8(writer.request(*info, operation, soap::sampleArguments(*method)));
    return 0;
}

} // namespace

// Checks that any service is registered before looking at the arguments, so an empty registry
// gives status 1 even for a wrong command line. A SoapError raised by a subcommand becomes a
// message on err and status 1.
int runSoapCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    try {
        if (soap::invokableRegistry().interfaces().isEmpty()) {
            err << "zanto-host soap: " << hostmsg::text(Msg::SoapNoServices) << "\n";
            return 1;
        }
        // value(0) gives an empty string when there are no arguments, which matches no subcommand
        // and ends at the usage text.
        const QString sub = args.value(0);
        if (sub == QLatin1String("list") && args.size() == 1) return list(out);
        if (sub == QLatin1String("wsdl") && args.size() == 2) return wsdl(args[1], out, err);
        if (sub == QLatin1String("request") && args.size() == 2) return request(args[1], out, err);
        err << hostmsg::text(Msg::UsageSoap) << "\n";
        return 2;
    } catch (const soap::SoapError& e) {
        err << "zanto-host soap: " << e.message() << "\n";
        return 1;
    }
}
