// zanto-host soap over the registered services: the list, a WSDL, and request
// envelopes that a peer's schema accepts and our reader reads back.
#include "soapcmd/SoapCommand.h"
#include "HostProcess.h"
#include "QtPrinting.h"
#include "SchemaCheck.h"
#include "services/RegisterServices.h"

#include "soap/MessageReader.h"

#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// Drives the soap command in-process and inspects its status and its two output streams.
// soapCommand() registers the services, runs the command and returns what it wrote, and the tests
// then parse or compare that text. Request envelopes are checked in two ways, by xmllint through
// validateMessage() and by MessageReader. The last test goes through runHost() instead and does
// not call the registration itself.
struct CommandRun {
    int status = 0;
    QString out;
    QString err;
};

CommandRun soapCommand(const QStringList& args) {
    // Safe to repeat for every run, since further calls add nothing; no test here depends on
    // another having run first.
    registerLogisticsServices();
    CommandRun r;
    QTextStream out(&r.out), err(&r.err);
    r.status = runSoapCommand(args, out, err);
    // The streams write into the strings inside r, so both are flushed before r is returned.
    out.flush();
    err.flush();
    return r;
}

} // namespace

TEST(SoapCommand, ListsTheFourServicesWithNamespaceAndOperationCount) {
    const CommandRun r = soapCommand({QStringLiteral("list")});
    EXPECT_EQ(r.status, 0) << r.err;
    // The names are padded to a common column: the longest, ICargas, takes 7 characters plus two
    // spaces, and ICTe takes 4 plus five.
    EXPECT_EQ(r.out, QStringLiteral("ICTe     http://tempuri.org/  42 operations\n"
                                    "IMDFe    http://tempuri.org/  11 operations\n"
                                    "INFe     http://tempuri.org/  34 operations\n"
                                    "ICargas  http://tempuri.org/  101 operations\n"));
}

TEST(SoapCommand, WsdlDescribesEveryOperationWithItsAction) {
    const CommandRun r = soapCommand({QStringLiteral("wsdl"), QStringLiteral("IMDFe")});
    ASSERT_EQ(r.status, 0) << r.err;
    QXmlStreamReader xml(r.out);
    QStringList actions;
    int schemas = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        // A WSDL names each operation in the port type as well. Only the elements with a
        // soapAction attribute are collected, which gives one entry per operation.
        if (xml.name() == QLatin1String("operation") &&
            xml.attributes().hasAttribute(QStringLiteral("soapAction")))
            actions << xml.attributes().value(QStringLiteral("soapAction")).toString();
        if (xml.name() == QLatin1String("schema")) ++schemas;
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString();
    EXPECT_EQ(actions.size(), 11);
    EXPECT_EQ(actions.first(), QStringLiteral("http://tempuri.org/IMDFe/BuscarMDFes"));
    EXPECT_EQ(actions.last(), QStringLiteral("http://tempuri.org/IMDFe/AtualizarSituacaoMDFeAquaviario"));
    EXPECT_GT(schemas, 3);
}

TEST(SoapCommand, RequestEnvelopesCarryEveryParameterAndValidate) {
    const char* cases[] = {"ICargas.AdicionarCarga",
                           "ICTe.BuscarCTes",
                           "INFe.VincularNotaFiscal",
                           "INFe.EnviarStreamImagemCanhoto",
                           "IMDFe.AtualizarSituacaoMDFeAquaviario",
                           "ICargas.RecebimentoBooking",
                           "ICargas.BuscarCargasPorTransportador",
                           "ICargas.AgruparCargas"};
    for (const char* c : cases) {
        const CommandRun r = soapCommand({QStringLiteral("request"), QLatin1String(c)});
        ASSERT_EQ(r.status, 0) << c << r.err;
        const QString service = QString::fromLatin1(c).section(QLatin1Char('.'), 0, 0);
        const QString operation = QString::fromLatin1(c).section(QLatin1Char('.'), 1);
        const soap::InterfaceInfo* info = soap::invokableRegistry().find(service);
        const soap::MethodDecl* method = info->method(operation);
        // Every parameter is present as a child of the operation element.
        QXmlStreamReader xml(r.out);
        QStringList children;
        int depth = 0;
        while (!xml.atEnd()) {
            xml.readNext();
            // Depth 1 is the envelope, 2 the body, 3 the operation element and 4 its parameters;
            // the fields inside a parameter lie deeper and are skipped. The short-circuit makes
            // depth grow on start elements only.
            if (xml.isStartElement() && ++depth == 4) children << xml.name().toString();
            if (xml.isEndElement()) --depth;
        }
        QStringList params;
        for (const soap::ParamDecl& p : method->params)
            params << p.name;
        // Compares the order too: the children must follow the declaration.
        EXPECT_EQ(children, params) << c;
        const SchemaVerdict verdict = validateMessage(*info, r.out.toUtf8());
        EXPECT_TRUE(verdict.valid) << c << "\n" << verdict.output;
        const std::vector<soap::Value> args = soap::MessageReader().request(*info, operation, r.out.toUtf8());
        EXPECT_EQ(args.size(), method->params.size());
    }
}

// Status 1 answers a well-formed command that names an unknown service or operation, status 2 a
// command line that does not have the expected form.
TEST(SoapCommand, ReportsWhatItCannotDo) {
    struct Case {
        QStringList args;
        int status;
        const char* message;
    } cases[] = {
        {{QStringLiteral("wsdl"), QStringLiteral("IFrete")},
         1,
         "nenhum serviço IFrete; registrados: ICTe, IMDFe, INFe, ICargas"},
        {{QStringLiteral("request"), QStringLiteral("ICTe.BuscarTudo")},
         1,
         "ICTe não tem a operação BuscarTudo"},
        {{QStringLiteral("request"), QStringLiteral("ICTe")}, 2, "esperado SERVIÇO.OPERAÇÃO"},
        {{QStringLiteral("lista")}, 2, "uso: zanto-host soap"},
        {{}, 2, "uso: zanto-host soap"},
    };
    for (const Case& c : cases) {
        const CommandRun r = soapCommand(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.join(QLatin1Char(' '));
        // The messages contain accented letters, so the literals are decoded as UTF-8 before the
        // comparison.
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err;
        EXPECT_TRUE(r.out.isEmpty());
    }
}

TEST(SoapCommand, TheHostListsWhatTheLoadedModuleRegistered) {
    // The module registers its contracts from its load-time constructor.
    const testsupport::HostRun r = testsupport::runHost({QStringLiteral("soap"), QStringLiteral("list")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Dropping empty parts keeps the newline at the end of the output from counting as a fifth
    // line.
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    // The space before the number matters: without it, 142 operations would match as well.
    EXPECT_TRUE(lines[0].startsWith(QLatin1String("ICTe ")) &&
                lines[0].endsWith(QLatin1String(" 42 operations")));
    EXPECT_TRUE(lines[3].startsWith(QLatin1String("ICargas ")) &&
                lines[3].endsWith(QLatin1String(" 101 operations")));
}
