// Validates a SOAP message of a service against the schemas the WSDL emitter
// writes for it, with xmllint (libxml2), an implementation independent of ours.
#pragma once

#include "soap/Namespaces.h"
#include "soap/WsdlEmitter.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

// Writes the schemas and the message into one temporary directory and lets xmllint check the
// message there; the directory is deleted on return, so only the verdict and the captured output
// survive.
struct SchemaVerdict {
    bool valid = false;
    QString output;
};

inline SchemaVerdict validateMessage(const soap::InterfaceInfo& info, const QByteArray& message) {
    QTemporaryDir dir;
    auto write = [&](const QString& name, const QByteArray& bytes) {
        // The file is closed when the lambda returns, so the bytes are on disk before xmllint
        // starts.
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    };
    for (const soap::SchemaDocument& s : soap::WsdlEmitter().schemas(info))
        write(s.fileName, s.text);
    const soap::SchemaDocument envelope = soap::WsdlEmitter::envelopeSchema(
        soap::serviceNamespace(), soap::WsdlEmitter::schemaFileName(soap::serviceNamespace()));
    write(envelope.fileName, envelope.text);
    write(QStringLiteral("message.xml"), message);
    QProcess xmllint;
    xmllint.setProcessChannelMode(QProcess::MergedChannels);
    xmllint.start(QStringLiteral("xmllint"),
                  {QStringLiteral("--noout"), QStringLiteral("--schema"), dir.filePath(envelope.fileName),
                   dir.filePath(QStringLiteral("message.xml"))});
    // Waits up to two minutes. A false result also covers an xmllint that could not be started.
    if (!xmllint.waitForFinished(120000))
        return {false, QStringLiteral("xmllint did not run: ") + xmllint.errorString()};
    // The exit code means something only after a normal exit, so a crash counts as invalid.
    return {xmllint.exitStatus() == QProcess::NormalExit && xmllint.exitCode() == 0,
            QString::fromUtf8(xmllint.readAll())};
}
