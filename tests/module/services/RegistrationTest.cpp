// What registering the services leaves in the SOAP runtime's registries: one
// registration per service per load, SOAP actions, document style, the
// parameter registration rules, and each service's own copy of its types.
#include "services/RegisterServices.h"
#include "services/ServiceContracts.h"

#include "soap/Namespaces.h"
#include "soap/RemotableTypeRegistry.h"
#include "soap/SoapError.h"

#include "QtPrinting.h"
#include <QSet>

#include <gtest/gtest.h>

using namespace services;

namespace {

// Checks what the process-wide SOAP registries hold against the contracts that serviceContract()
// returns. The fixture registers the services before its first test and hands each test the same
// two registries, so the tests share state and only look things up in it. Interfaces, SOAP actions
// and parameters are found through an InterfaceInfo, XML names and array items through a TypeInfo,
// and a contract leads to both. The totals cover all four services together, so adding an
// operation or a type to one contract shifts them.
class Registration : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // gtest runs this once for the whole suite, so the call counts below are read after both
        // calls. A second call that registered again would turn the 4 interface calls into 8.
        registerLogisticsServices();
        registerLogisticsServices(); // a second call must change nothing
    }

    static soap::InvokableClassRegistry& invokables() { return soap::invokableRegistry(); }
    static soap::RemotableTypeRegistry& types() { return soap::remotableTypeRegistry(); }
    // The name has to be that of a registered service, because the contract pointer is
    // dereferenced directly. The reference returned is the contract's own InterfaceInfo, which the
    // registry lookups take as their key.
    static const soap::InterfaceInfo& info(const char* name) {
        return *serviceContract(QLatin1String(name))->info;
    }
};

// Expected values built here go through the runtime's own namespace mapping, so they show that
// registration used that mapping. The full strings are spelled out in ParameterRegistrationRules.
QString dc(const char* clr) {
    return soap::dataContractNamespace(QLatin1String(clr));
}

} // namespace

TEST_F(Registration, EachServiceOnceInLoadOrder) {
    QStringList names;
    for (const soap::InterfaceInfo* i : invokables().interfaces())
        names << i->name;
    // Compared as a list, so the order counts as well as the names. The soap list command is
    // expected to print the services in this same order.
    EXPECT_EQ(names, QString("ICTe IMDFe INFe ICargas").split(QLatin1Char(' ')));
    EXPECT_EQ(invokables().callCount(soap::InvokableClassRegistry::Interface), 4);
    EXPECT_EQ(invokables().callCount(soap::InvokableClassRegistry::DefaultSOAPAction), 4);
    EXPECT_EQ(invokables().callCount(soap::InvokableClassRegistry::InvokeOptions), 4);
    // The sum over the services: 42 for ICTe, 11 for IMDFe, 34 for INFe and 101 for ICargas.
    EXPECT_EQ(invokables().callCount(soap::InvokableClassRegistry::MethodInfo), 188);
    // 219 parameters plus the 188 result elements.
    EXPECT_EQ(invokables().callCount(soap::InvokableClassRegistry::ParamInfo), 407);
}

TEST_F(Registration, InterfacesAreDocumentStyleUnderTheServiceNamespace) {
    for (const soap::InterfaceInfo* i : invokables().interfaces()) {
        const soap::InterfaceRegistration r = invokables().registration(*i);
        EXPECT_EQ(r.ns, QStringLiteral("http://tempuri.org/"));
        EXPECT_EQ(r.wsdlEncoding, QStringLiteral("utf-8"));
        EXPECT_TRUE(r.documentation.isEmpty() && r.externalName.isEmpty());
        // An equality and not a bit test, so any option set in addition to document style fails
        // here.
        EXPECT_EQ(r.invokeOptions, soap::ioDocument);
        // The registry keeps one pattern per interface with the operation name left as a
        // placeholder. The next test checks the action that comes out of it for each operation.
        EXPECT_EQ(r.soapActionPattern,
                  QStringLiteral("http://tempuri.org/") + i->name + QStringLiteral("/%operationName%"));
    }
}

TEST_F(Registration, SoapActionAndResultElementOfEveryOperation) {
    // One namespace serves the result elements of all four services, whatever type the operation
    // returns.
    const QString envelopeNs = dc("VAV.WebService");
    for (const soap::InterfaceInfo* i : invokables().interfaces()) {
        const soap::InterfaceRegistration r = invokables().registration(*i);
        for (const soap::MethodDecl& m : i->methods) {
            EXPECT_EQ(invokables().soapAction(*i, m.name),
                      QStringLiteral("http://tempuri.org/") + i->name + QLatin1Char('/') + m.name);
            // at() throws for a missing key, so an operation that was declared but not registered
            // fails the test at this point.
            const soap::MethodRegistration& mr = r.methods.at(m.name);
            EXPECT_TRUE(mr.externalName.isEmpty());
            EXPECT_EQ(mr.optionsText, QStringLiteral("[ReturnName=\"%1Result\"]").arg(m.name));
            EXPECT_EQ(mr.flags, soap::Optional | soap::Nillable);
            // The result element is registered last, after the parameters.
            ASSERT_FALSE(mr.params.empty());
            const soap::ParamRegistration& result = mr.params.back();
            EXPECT_EQ(result.name, m.name + QStringLiteral("Result"));
            // value() gives an empty string when the option is absent, so a missing namespace
            // fails the comparison too.
            EXPECT_EQ(result.options.value(QStringLiteral("Namespace")), envelopeNs);
            // The result element is nillable but not optional, while the entry of the method
            // itself carries both flags.
            EXPECT_EQ(result.flags, soap::Nillable);
            // Only operations without parameters have a size that is known here. With parameters,
            // the number of entries can be smaller than the declaration suggests, because plain
            // values such as inicio of BuscarCTes get none.
            if (m.params.empty()) {
                EXPECT_EQ(mr.params.size(), 1u) << m.name.toStdString();
            }
        }
    }
    // The loop builds its expectation from the names in the contract. This one is written out in
    // full, so it also pins the names themselves.
    const QString action = invokables().soapAction(info("ICTe"), QStringLiteral("BuscarCTes"));
    EXPECT_EQ(action, QStringLiteral("http://tempuri.org/ICTe/BuscarCTes"));
}

// A parameter has an entry when there is something to say about it: a namespace, an array item
// name or a flag. The rule works per operation and not per name: faixaInicial is registered in
// AtualizarFaixaTemperatura but not in CriarFaixaTemperatura.
TEST_F(Registration, ParameterRegistrationRules) {
    struct Case {
        const char* service;
        const char* op;
        const char* param;
        // False means that paramInfo() must find nothing; options and flags of such a row are not
        // looked at.
        bool registered;
        // The complete bracketed text, compared character by character, so Namespace has to come
        // before ArrayItemName. It is empty for an entry that carries only flags, such as
        // chaveMDFe.
        const char* options;
        // In these rows it is 0 for the stream body and for the parameters whose namespace ends in
        // Enumeradores, and 4 for the other registered ones.
        int flags;
    } cases[] = {
        {"ICargas", "AdicionarCarga", "cargaIntegracao", true,
         "[Namespace=\"http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.WebService.Carga\"]",
         4},
        {"ICTe", "BuscarCTes", "protocolo", true,
         "[Namespace=\"http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.WebService.Carga\"]",
         4},
        {"ICTe", "BuscarCTes", "tipoDocumentoRetorno", true,
         "[Namespace=\"http://schemas.datacontract.org/2004/07/"
         "Dominio.ObjetosDeValor.Embarcador.Enumeradores\"]",
         0},
        {"ICTe", "BuscarCTes", "inicio", false, "", 0},
        {"ICTe", "BuscarCTes", "limite", false, "", 0},
        {"INFe", "VincularNotaFiscal", "listaNotasFiscaisChaves", true,
         "[Namespace=\"http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.Embarcador.NFe\", "
         "ArrayItemName=\"NotaFiscalChave\"]",
         4},
        {"INFe", "EnviarStreamImagemCanhoto", "imagem", true,
         "[Namespace=\"http://schemas.microsoft.com/Message\"]", 0},
        {"IMDFe", "AtualizarSituacaoMDFeAquaviario", "chaveMDFe", true, "", 4},
        {"IMDFe", "AtualizarSituacaoMDFeAquaviario", "statusMDFe", true,
         "[Namespace=\"http://schemas.datacontract.org/2004/07/Dominio.Enumeradores\"]", 0},
        {"IMDFe", "AtualizarSituacaoMDFeAquaviario", "dataEvento", false, "", 0},
        {"ICargas", "AverbarCarga", "numeroOrgemServico", true, "", 4},
        {"ICargas", "AverbarCarga", "codigoOrdemServico", false, "", 0},
        {"ICargas", "AverbarCarga", "forma", true,
         "[Namespace=\"http://schemas.datacontract.org/2004/07/Dominio.Enumeradores\"]", 0},
        {"ICargas", "AverbarCarga", "novoValorMercadoria", false, "", 0},
        {"ICargas", "AgruparCargas", "ProtocoloCargas", true,
         "[Namespace=\"http://schemas.microsoft.com/2003/10/Serialization/Arrays\", ArrayItemName=\"int\"]",
         4},
        {"ICTe", "VerificarSituacaoCTe", "chavesCTe", true,
         "[Namespace=\"http://schemas.microsoft.com/2003/10/Serialization/Arrays\", "
         "ArrayItemName=\"string\"]",
         4},
        {"ICTe", "IntegrarDadosCTesAnteriores", "Ctes", true,
         "[Namespace=\"http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.Embarcador.CTe\", "
         "ArrayItemName=\"CTe\"]",
         4},
        {"ICargas", "BuscarCargasPorTransportadorV2", "naoRetornarCargasComplementares", true, "", 4},
        {"ICargas", "AtualizarFaixaTemperatura", "faixaInicial", true, "", 4},
        {"ICargas", "AtualizarFaixaTemperatura", "faixaFinal", true, "", 4},
        {"ICargas", "CriarFaixaTemperatura", "faixaInicial", false, "", 0},
        {"INFe", "EnviarImagemCanhoto", "dataEntregaNotaCliente", true, "", 4},
        {"ICargas", "BuscarDocumentacao", "protocolo", true,
         "[Namespace=\"http://schemas.datacontract.org/2004/07/"
         "Dominio.ObjetosDeValor.Embarcador.Documentos\"]",
         4},
    };
    for (const Case& c : cases) {
        auto r = invokables().paramInfo(info(c.service), QLatin1String(c.op), QLatin1String(c.param));
        // Has to be an ASSERT, since r is dereferenced below. It ends the test at the first row
        // that differs, leaving later rows unchecked.
        ASSERT_EQ(r.has_value(), c.registered) << c.op << "." << c.param;
        // Past the assertion, an empty r means that the row expected no entry, so there is nothing
        // left to compare.
        if (!r) continue;
        EXPECT_EQ(r->optionsText, QLatin1String(c.options)) << c.op << "." << c.param;
        EXPECT_EQ(r->flags, c.flags) << c.op << "." << c.param;
        EXPECT_TRUE(r->externalName.isEmpty());
    }
}

TEST_F(Registration, OnlyFourValueTypedParametersAreNillable) {
    int nillableValues = 0;
    for (const soap::InterfaceInfo* i : invokables().interfaces()) {
        for (const soap::MethodDecl& m : i->methods) {
            for (const soap::ParamDecl& p : m.params) {
                auto r = invokables().paramInfo(*i, m.name, p.name);
                const soap::TypeKind k = p.type->kind;
                // Kinds missing from this list, enumerations among them, count as non-values and
                // must have an entry, as statusMDFe does for its namespace.
                const bool value = k == soap::TypeKind::Boolean || k == soap::TypeKind::Decimal ||
                                   k == soap::TypeKind::DateTime || k == soap::TypeKind::Int ||
                                   k == soap::TypeKind::Long || k == soap::TypeKind::Double;
                // Together with the next branch this says that a value has an entry exactly when
                // it is declared nullable, and that the entry then holds the nillable flag alone.
                if (value && r) {
                    ++nillableValues;
                    EXPECT_EQ(r->flags, soap::Nillable);
                    EXPECT_TRUE(p.nullable);
                }
                if (value && !r) {
                    EXPECT_FALSE(p.nullable);
                }
                if (!value) {
                    EXPECT_TRUE(r.has_value()) << m.name.toStdString() << "." << p.name.toStdString();
                }
            }
        }
    }
    // Without the total, the loop would still pass if a parameter lost both its nullable mark and
    // its entry.
    EXPECT_EQ(nillableValues, 4);
}

TEST_F(Registration, EveryServiceRegistersItsOwnCopyOfEachType) {
    // Tallied from the contracts first, then compared with the calls that the type registry
    // counted.
    int classes = 0, infos = 0, arrayMembers = 0;
    QSet<QString> distinct;
    for (const char* name : {"ICTe", "IMDFe", "INFe", "ICargas"}) {
        const ServiceContract* c = serviceContract(QLatin1String(name));
        ASSERT_NE(c, nullptr);
        for (const ContractType* t : c->types) {
            // The same type in several services enters the set once. The separator keeps the end
            // of the namespace from running into the name.
            distinct.insert(t->xmlNamespace + QLatin1Char('|') + t->name);
            // A type that is not complex is registered by one XSInfo call and has no pair of
            // classes.
            if (!t->isComplex()) {
                ++infos;
                continue;
            }
            // Each complex type yields two classes: one for the type and one for the element,
            // which derives from the first.
            classes += 2;
            // The comparison adds 0 or 1. Array members count once per contract type, not once for
            // each of its two classes.
            for (const ContractMember& m : t->members)
                arrayMembers += m.type.kind() == soap::TypeKind::Array;
            const soap::TypeInfo* cls = c->classes.value(t);
            const soap::TypeInfo* element = c->elements.value(t);
            EXPECT_EQ(element->base, cls);
            EXPECT_TRUE(element->members().size() == t->members.size());
            // Both classes of the pair lead to the same XML name, although their own names differ,
            // as Pessoa and Pessoa2 do below.
            EXPECT_EQ(types().xmlType(*cls).name, t->name);
            EXPECT_EQ(types().xmlType(*element).name, t->name);
            EXPECT_EQ(types().xmlType(*cls).ns, t->xmlNamespace);
        }
    }
    EXPECT_EQ(types().callCount(soap::RemotableTypeRegistry::XSClass), classes);
    EXPECT_EQ(types().callCount(soap::RemotableTypeRegistry::XSInfo), infos);
    EXPECT_EQ(types().callCount(soap::RemotableTypeRegistry::ExternalPropName), arrayMembers);
    EXPECT_EQ(distinct.size(), 509);
    // The registry lists XML types and not classes, so the copies collapse: the eight classes of
    // Pessoa add one to the 509.
    EXPECT_EQ(types().xmlTypes().size(), 509);

    // The party travels in all four services, each with a class of its own.
    const QList<const soap::TypeInfo*> pessoa =
        types().typesFor(dc("Dominio.ObjetosDeValor.Embarcador.Pessoas"), QStringLiteral("Pessoa"));
    EXPECT_EQ(pessoa.size(), 8); // complex-type class and element class, four times
    QStringList names;
    for (const soap::TypeInfo* t : pessoa)
        names << t->name;
    EXPECT_EQ(names.count(QStringLiteral("Pessoa2")), 4);
    EXPECT_EQ(names.count(QStringLiteral("Pessoa")), 4);
}

TEST_F(Registration, TypesOfTheSameNameAreToldApartByNamespace) {
    for (const char* service : {"ICTe", "ICargas"}) {
        const ServiceContract* c = serviceContract(QLatin1String(service));
        const soap::TypeInfo* unitEnum =
            c->type(QStringLiteral("UnidadeMedida"), QStringLiteral("Dominio.Enumeradores"));
        // The name is taken twice within the service, so the enumeration's type gets a suffix. The
        // XML name checked next stays without it, since that is what travels in messages.
        EXPECT_EQ(unitEnum->name, QStringLiteral("UnidadeMedida2")) << service;
        EXPECT_EQ(types().registration(*unitEnum)->xmlName, QStringLiteral("UnidadeMedida"));
        // The same name under the other namespace leads to a complex type, so the namespace
        // decides which of the two is found.
        EXPECT_EQ(
            c->type(QStringLiteral("UnidadeMedida"), QStringLiteral("Dominio.ObjetosDeValor.Embarcador.CTe"))
                ->kind,
            soap::TypeKind::Complex);
    }
    // One XML name that a single service uses in two namespaces.
    struct Pair {
        const char* service;
        const char* name;
        const char* ns1;
        const char* ns2;
    } pairs[] = {
        {"ICTe", "CTe", "Dominio.ObjetosDeValor.Embarcador.CTe", "Dominio.ObjetosDeValor.WebService.CTe"},
        {"ICargas", "NotaFiscal", "Dominio.ObjetosDeValor.Embarcador.NFe",
         "Dominio.ObjetosDeValor.WebService.Carga"},
        {"ICargas", "Pedido", "Dominio.ObjetosDeValor.WebService.Carga",
         "Dominio.ObjetosDeValor.WebService.Carga.Resumo"},
    };
    for (const Pair& p : pairs) {
        const ServiceContract* c = serviceContract(QLatin1String(p.service));
        const soap::TypeInfo* first = c->type(QLatin1String(p.name), QLatin1String(p.ns1));
        const soap::TypeInfo* second = c->type(QLatin1String(p.name), QLatin1String(p.ns2));
        EXPECT_NE(first, second);
        EXPECT_NE(first->name, second->name);
        EXPECT_EQ(types().xmlType(*first).name, types().xmlType(*second).name);
        EXPECT_NE(types().xmlType(*first).ns, types().xmlType(*second).ns);
        // Differing member counts show that each lookup reached its own definition and not one
        // definition registered under two namespaces.
        EXPECT_NE(first->members().size(), second->members().size()) << p.name;
        // The name alone fits two types here, and the lookup throws instead of picking one.
        // CargaIntegracao below is found by name alone.
        EXPECT_THROW(c->type(QLatin1String(p.name)), soap::SoapError);
    }
    // Array members carry their item element names.
    const ServiceContract* cargas = serviceContract(QStringLiteral("ICargas"));
    const soap::TypeInfo* carga = cargas->type(QStringLiteral("CargaIntegracao"));
    EXPECT_EQ(types().arrayItemName(*carga, QStringLiteral("Motoristas")), QStringLiteral("Motorista"));
    // Items of a primitive array are named after the primitive type, the same rule that gives
    // chavesCTe its item name in the parameter table.
    EXPECT_EQ(types().arrayItemName(*carga, QStringLiteral("Lacres")), QStringLiteral("string"));
    EXPECT_EQ(types().arrayItemName(*carga, QStringLiteral("DiasRestricaoEntrega")),
              QStringLiteral("DiaSemana"));
}
