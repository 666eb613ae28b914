// Data-contract objects of the registered services on the wire: optional
// members present exactly when assigned, member order, the Booking family
// written whole, ownership of everything below an envelope or a page, replies
// read back with their specified flags, and messages a peer's schema accepts.
#include "QtPrinting.h"
#include "SchemaCheck.h"
#include "services/RegisterServices.h"
#include "services/ServiceContracts.h"

#include "soap/MessageReader.h"
#include "soap/MessageWriter.h"
#include "soap/SoapError.h"

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

using namespace services;
using soap::Value;

namespace {

// Builds data-contract objects from the registered type information, serializes them, and checks
// the XML by element depth, by schema validation or by reading it back. The fixture registers the
// services before its first test; the tests then look up a type by name, assign members by name
// and hand the object to a MessageWriter. An object moves into the Value that holds it, so trees
// are built from the leaves up and a moved-from pointer is not used again. The envelope tests
// share one builder, and compare the count of live objects with a baseline to see that a tree is
// freed with its root.
const QString wsCarga = QStringLiteral("Dominio.ObjetosDeValor.WebService.Carga");
const QString wsCTe = QStringLiteral("Dominio.ObjetosDeValor.WebService.CTe");
const QString pessoas = QStringLiteral("Dominio.ObjetosDeValor.Embarcador.Pessoas");

// One element flattened out of the document: text holds the character data directly inside it, not
// that of nested elements, and nil is true just when xsi:nil is spelled "true".
struct Element {
    QString name;
    QString ns;
    bool nil = false;
    QString text;
};

// The child elements of the element at the given depth (1 = the root's children).
std::vector<Element> elementsAt(const QByteArray& xml, int depth) {
    // Matches come back in document order whichever parent they belong to, so at depth 2 the
    // members of two sibling objects follow one another in a single list.
    std::vector<Element> result;
    QXmlStreamReader r(xml);
    // Starts at -1 so that the root's start tag brings it to 0 and the root's children sit at 1,
    // matching the depth argument.
    int level = -1;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            if (++level == depth) {
                Element e{r.name().toString(),
                          r.namespaceUri().toString(),
                          r.attributes().value(soap::schemaInstanceNamespace(), QStringLiteral("nil")) ==
                              QLatin1String("true"),
                          {}};
                result.push_back(e);
            }
        } else if (r.isCharacters() && level == depth && !result.empty() && !r.isWhitespace()) {
            result.back().text += r.text();
        } else if (r.isEndElement()) {
            --level;
        }
    }
    // atEnd() is also true after a parse error, so without this check malformed XML would pass as
    // a shorter list.
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return result;
}

QStringList names(const std::vector<Element>& elements) {
    QStringList n;
    for (const Element& e : elements)
        n << e.name;
    return n;
}

class Wire : public ::testing::Test {
protected:
    // Runs once, ahead of the suite's first test; service() dereferences its lookup result
    // unconditionally and so relies on it.
    static void SetUpTestSuite() { registerLogisticsServices(); }

    static const ServiceContract& service(const char* name) { return *serviceContract(QLatin1String(name)); }
    static std::unique_ptr<soap::Remotable> make(const char* service, const QString& xmlName,
                                                 const QString& ns = {}) {
        // The parameter named service hides the static method, hence the qualified call. Both the
        // service and the type must exist, because the looked-up type is dereferenced at once.
        return std::make_unique<soap::Remotable>(*Wire::service(service).type(xmlName, ns));
    }
    static QByteArray document(const soap::Remotable& object) {
        return soap::MessageWriter().document(object);
    }
};

} // namespace

TEST_F(Wire, OnlyAssignedOptionalMembersAreWritten) {
    auto carga = make("ICargas", QStringLiteral("CargaIntegracao"));
    EXPECT_TRUE(elementsAt(document(*carga), 1).empty());
    // Assigned in the reverse of the order expected below: the written order comes from the type,
    // not from the sequence of assign calls.
    carga->assign(QStringLiteral("Remetente"), Value(make("ICargas", QStringLiteral("Pessoa"))));
    carga->assign(QStringLiteral("NumeroCarga"), Value(QStringLiteral("C-1")));
    const auto children = elementsAt(document(*carga), 1);
    EXPECT_EQ(names(children), QStringList({QStringLiteral("NumeroCarga"), QStringLiteral("Remetente")}));
    EXPECT_EQ(children[0].text, QStringLiteral("C-1"));
    EXPECT_EQ(children[0].ns, soap::dataContractNamespace(wsCarga));

    auto protocolos = make("ICargas", QStringLiteral("Protocolos"), wsCarga);
    protocolos->assign(QStringLiteral("protocoloIntegracaoCarga"), Value(qint32(77)));
    EXPECT_EQ(names(elementsAt(document(*protocolos), 1)),
              QStringList{QStringLiteral("protocoloIntegracaoCarga")});
    protocolos->assign(QStringLiteral("protocoloIntegracaoPedido"), Value(qint32(78)));
    protocolos->assign(QStringLiteral("Remetente"), Value(make("ICargas", QStringLiteral("Pessoa"))));
    protocolos->assign(QStringLiteral("Destinatario"), Value(make("ICargas", QStringLiteral("Pessoa"))));
    // The order is by character code, with uppercase before lowercase: Destinatario and Remetente
    // precede the two protocolo members. An order that ignored case would put Remetente last.
    EXPECT_EQ(names(elementsAt(document(*protocolos), 1)).join(QLatin1Char(' ')),
              QStringLiteral("Destinatario Remetente protocoloIntegracaoCarga protocoloIntegracaoPedido"));

    auto rota = make("ICargas", QStringLiteral("FreteRota"));
    // The list is the exact reverse of the expected output, so writing in assignment order could
    // not pass.
    for (const char* m : {"tabelas", "situacao", "rotaSemFrete", "Descricao", "Codigo"}) {
        const soap::TypeInfo& t =
            *rota->members()[size_t(rota->typeInfo().memberIndex(QLatin1String(m)))].type;
        // A null initial value is replaced by an empty string, so each of the five members
        // receives a real value of its own type; assign throws on a type that does not fit.
        rota->assign(QLatin1String(m),
                     soap::initialValue(t).isNull() ? Value(QString()) : soap::initialValue(t));
    }
    EXPECT_EQ(names(elementsAt(document(*rota), 1)).join(QLatin1Char(' ')),
              QStringLiteral("Codigo Descricao rotaSemFrete situacao tabelas"));
}

TEST_F(Wire, AssigningTheDefaultValueMakesAMemberPresent) {
    // Each case pairs a member with a maker of its default value and the text expected on the
    // wire. An enum travels by name, so ordinal 0 of SituacaoCarga becomes NaLogistica, and an
    // empty array is still written, as an element without text.
    struct Case {
        const char* member;
        std::function<Value()> value;
        const char* text;
    } cases[] = {
        {"NumeroCarga", [] { return Value(QString()); }, ""},
        {"CFOP", [] { return Value(qint32(0)); }, "0"},
        {"ProtocoloCotacao", [] { return Value(qint64(0)); }, "0"},
        {"AntecipacaoICMS", [] { return Value(false); }, "false"},
        {"CubagemTotal", [] { return Value(soap::XsDecimal()); }, "0"},
        {"SituacaoCarga", [] { return Value(soap::EnumValue{0}); }, "NaLogistica"},
        {"ExecaoCab", [] { return Value(false); }, "false"},
        {"Lacres", [] { return Value(soap::Items{}); }, ""},
    };
    for (const Case& c : cases) {
        auto carga = make("ICargas", QStringLiteral("CargaIntegracao"));
        // Checked on both sides of the assignment: the flag has to follow the act of assigning,
        // since the value itself may equal what the member held before.
        EXPECT_FALSE(carga->isSpecified(QLatin1String(c.member)));
        carga->assign(QLatin1String(c.member), c.value());
        EXPECT_TRUE(carga->isSpecified(QLatin1String(c.member)));
        const auto children = elementsAt(document(*carga), 1);
        // Fatal on purpose, because the lines below index children[0].
        ASSERT_EQ(children.size(), 1u) << c.member;
        EXPECT_EQ(children[0].name, QLatin1String(c.member));
        EXPECT_EQ(children[0].text, QLatin1String(c.text)) << c.member;
        EXPECT_FALSE(children[0].nil);
    }
    // A nillable member assigned nothing goes out nil.
    auto carga = make("ICargas", QStringLiteral("CargaIntegracao"));
    // An empty Value is still an assignment: the element is written with xsi:nil instead of being
    // left out.
    carga->assign(QStringLiteral("Remetente"), Value());
    const auto children = elementsAt(document(*carga), 1);
    ASSERT_EQ(children.size(), 1u);
    EXPECT_TRUE(children[0].nil);
}

TEST_F(Wire, BookingFamilyIsWrittenWhole) {
    auto booking = make("ICargas", QStringLiteral("Booking"));
    // Nothing has been assigned, yet eight elements are expected, unlike CargaIntegracao, whose
    // unassigned members are omitted.
    const auto children = elementsAt(document(*booking), 1);
    EXPECT_EQ(names(children).join(QLatin1Char(' ')),
              QStringLiteral("ProtocolReferenceIntegration ClientReference Reference ModeOfTransport "
                             "TypeOfTransport Status Portage Container"));
    for (const Element& e : children) {
        const bool required =
            e.name == QLatin1String("ModeOfTransport") || e.name == QLatin1String("TypeOfTransport");
        // Works out to nil for Status, Portage and Container. The three reference members are
        // present without nil, and the two transport members carry their zero value.
        EXPECT_EQ(e.nil, !required && e.name != QLatin1String("ProtocolReferenceIntegration") &&
                             e.name != QLatin1String("ClientReference") &&
                             e.name != QLatin1String("Reference"))
            << e.name;
        if (required) {
            EXPECT_EQ(e.text, QStringLiteral("0"));
        }
    }
    // Nested, the same member names carry different types.
    auto portage = make("ICargas", QStringLiteral("BookingPortage"));
    auto freight = make("ICargas", QStringLiteral("BookingPortageFreight"));
    auto routing = make("ICargas", QStringLiteral("BookingPortageRoutingInformation"));
    freight->assign(QStringLiteral("PortOfLoading"), Value(QStringLiteral("BRSSZ")));
    // PortOfLoading is text in the freight type but a date and time in the routing type, so the
    // same string is accepted by one and refused by the other. VoyageNo below shows the reverse
    // case with an integer.
    EXPECT_THROW(routing->assign(QStringLiteral("PortOfLoading"), Value(QStringLiteral("BRSSZ"))),
                 soap::SoapError);
    routing->assign(QStringLiteral("PortOfLoading"), Value(soap::XsDateTime::fromFields(2026, 3, 1, 8)));
    routing->assign(QStringLiteral("VoyageNo"), Value(qint32(12)));
    EXPECT_THROW(freight->assign(QStringLiteral("VoyageNo"), Value(qint32(12))), soap::SoapError);
    // The checks on freight and routing have to come before these moves, which leave both pointers
    // null.
    portage->assign(QStringLiteral("Freight"), Value(std::move(freight)));
    portage->assign(QStringLiteral("RoutingInformation"), Value(std::move(routing)));
    const QByteArray xml = document(*portage);
    const auto freightMembers = elementsAt(xml, 2);
    // Depth 2 lists the 18 members of Freight followed by the 7 of RoutingInformation. Index 3 is
    // therefore the freight's PortOfLoading, and 18 + 4 = 22 is the fifth routing member, which
    // has the same name.
    EXPECT_EQ(freightMembers.size(), 18u + 7u);
    EXPECT_EQ(freightMembers[0].name, QStringLiteral("BookingDate"));
    // An unassigned date is written as the first instant of year 1 rather than being omitted.
    EXPECT_EQ(freightMembers[0].text, QStringLiteral("0001-01-01T00:00:00"));
    EXPECT_EQ(freightMembers[3].text, QStringLiteral("BRSSZ"));
    EXPECT_EQ(freightMembers[18 + 4].name, QStringLiteral("PortOfLoading"));
    EXPECT_EQ(freightMembers[18 + 4].text, QStringLiteral("2026-03-01T08:00:00"));

    // The whole request is valid for the peer's schema, required members included.
    std::vector<Value> args;
    args.emplace_back(make("ICargas", QStringLiteral("Booking")));
    const soap::InterfaceInfo& info = *service("ICargas").info;
    const SchemaVerdict verdict = validateMessage(
        info, soap::MessageWriter().request(info, QStringLiteral("RecebimentoBooking"), args));
    EXPECT_TRUE(verdict.valid) << verdict.output;
}

TEST_F(Wire, MembersTravelInTheNamespaceOfTheirType) {
    auto carga = make("ICargas", QStringLiteral("CargaIntegracao"));
    auto remetente = make("ICargas", QStringLiteral("Pessoa"));
    remetente->assign(QStringLiteral("RazaoSocial"), Value(QStringLiteral("Transportes Ltda")));
    carga->assign(QStringLiteral("Remetente"), Value(std::move(remetente)));
    std::vector<Value> args;
    args.emplace_back(std::move(carga));
    const soap::InterfaceInfo& info = *service("ICargas").info;
    const QByteArray xml = soap::MessageWriter().request(info, QStringLiteral("AdicionarCarga"), args);
    // In a request the root is the SOAP envelope at depth 0 and its body is at 1, so the operation
    // is at 2, the parameter at 3, the members of carga at 4 and those of remetente at 5.
    const auto operation = elementsAt(xml, 2);
    ASSERT_EQ(operation.size(), 1u);
    EXPECT_EQ(operation[0].name, QStringLiteral("AdicionarCarga"));
    EXPECT_EQ(operation[0].ns, QStringLiteral("http://tempuri.org/"));
    const auto param = elementsAt(xml, 3);
    EXPECT_EQ(param[0].name, QStringLiteral("cargaIntegracao"));
    EXPECT_EQ(param[0].ns, QStringLiteral("http://tempuri.org/"));
    // The Remetente element takes the namespace of CargaIntegracao, the type that declares the
    // member, not that of its value's type. One level down, RazaoSocial switches to the namespace
    // of Pessoa.
    EXPECT_EQ(elementsAt(xml, 4)[0].ns, soap::dataContractNamespace(wsCarga));
    EXPECT_EQ(elementsAt(xml, 5)[0].name, QStringLiteral("RazaoSocial"));
    EXPECT_EQ(elementsAt(xml, 5)[0].ns, soap::dataContractNamespace(pessoas));
}

namespace {

// A page of bills of lading, each with parties, addresses, decimals and arrays.
std::unique_ptr<soap::Remotable> pageEnvelope(const ServiceContract& cte, int items) {
    // Creates an empty object of a type known to this service; the name and namespace must
    // resolve, as the result is dereferenced.
    auto object = [&](const char* name, const QString& ns = {}) {
        return std::make_unique<soap::Remotable>(*cte.type(QLatin1String(name), ns));
    };
    soap::Items ctes;
    for (int i = 0; i < items; ++i) {
        auto c = object("CTe", wsCTe);
        // Numero, Chave and the value vary with i, so a reader can tell the items apart and check
        // their order.
        c->assign(QStringLiteral("Numero"), Value(qint32(1000 + i)));
        c->assign(QStringLiteral("Chave"), Value(QStringLiteral("3526%1").arg(i)));
        // Units are hundredths here: 123456 with scale 2 is 1234.56, and the item with i = 1 gets
        // 1234.57.
        c->assign(QStringLiteral("ValorTotalMercadoria"), Value(soap::XsDecimal::fromUnits(123456 + i, 2)));
        c->assign(QStringLiteral("SituacaoCTeSefaz"), Value(soap::EnumValue{3}));
        auto pessoa = object("Pessoa");
        auto endereco = object("Endereco");
        endereco->assign(QStringLiteral("Cidade"),
                         Value(object("Localidade", QStringLiteral("Dominio.ObjetosDeValor"))));
        endereco->assign(QStringLiteral("Latitude"), Value(QStringLiteral("-23.5")));
        pessoa->assign(QStringLiteral("Endereco"), Value(std::move(endereco)));
        pessoa->assign(QStringLiteral("CPFCNPJ"), Value(QStringLiteral("12345678000190")));
        c->assign(QStringLiteral("Remetente"), Value(std::move(pessoa)));
        soap::Items protocolos;
        protocolos.emplace_back(qint32(5));
        protocolos.emplace_back(qint32(6));
        c->assign(QStringLiteral("ProtocolosDePedidos"), Value(std::move(protocolos)));
        soap::Items motoristas;
        motoristas.emplace_back(
            object("Motorista", QStringLiteral("Dominio.ObjetosDeValor.Embarcador.Carga")));
        c->assign(QStringLiteral("Motoristas"), Value(std::move(motoristas)));
        ctes.emplace_back(std::move(c));
    }
    auto page = object("PaginacaoOfCTepIzbOyUQ");
    page->assign(QStringLiteral("Itens"), Value(std::move(ctes)));
    // Fixed at 40 whatever the number of items, so it cannot be confused with the size of Itens
    // when read back.
    page->assign(QStringLiteral("NumeroTotalDeRegistro"), Value(qint32(40)));
    auto envelope = object("RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU");
    envelope->assign(QStringLiteral("Objeto"), Value(std::move(page)));
    envelope->assign(QStringLiteral("Status"), Value(true));
    envelope->assign(QStringLiteral("Mensagem"), Value(QStringLiteral("ok")));
    return envelope;
}

} // namespace

TEST_F(Wire, DestroyingAnEnvelopeOrAPageDestroysEverythingBelow) {
    // The counter covers the whole process, so the checks compare differences from this baseline
    // rather than absolute numbers.
    const qint64 before = soap::Remotable::liveCount();
    {
        auto envelope = pageEnvelope(service("ICTe"), 3);
        // envelope, page, and per item: CTe, Pessoa, Endereco, Localidade, Motorista
        EXPECT_EQ(soap::Remotable::liveCount() - before, 2 + 3 * 5);
    }
    EXPECT_EQ(soap::Remotable::liveCount(), before);
    {
        auto envelope = pageEnvelope(service("ICTe"), 2);
        // assign returns the value it replaces, which detaches the page. Resetting the envelope
        // then frees one object, leaving the page and two items of five objects: 1 + 2 * 5 = 11.
        Value page = envelope->assign(QStringLiteral("Objeto"), Value()); // the caller now owns the page
        envelope.reset();
        EXPECT_EQ(soap::Remotable::liveCount() - before, 1 + 2 * 5);
    }
    EXPECT_EQ(soap::Remotable::liveCount(), before);
}

TEST_F(Wire, ReplyReadBackWithSpecifiedFlags) {
    const ServiceContract& cte = service("ICTe");
    const QString operation = QStringLiteral("BuscarCTes");
    auto envelope = pageEnvelope(cte, 2);
    // The envelope moves into a temporary that ends with this statement, so it does not count in
    // the baseline taken below.
    const QByteArray reply = soap::MessageWriter().response(*cte.info, operation, Value(std::move(envelope)));
    const SchemaVerdict verdict = validateMessage(*cte.info, reply);
    EXPECT_TRUE(verdict.valid) << verdict.output;

    const qint64 before = soap::Remotable::liveCount();
    {
        const Value result = soap::MessageReader().response(*cte.info, operation, reply);
        // result owns the whole tree, and the pointers and references below only borrow from it.
        // The inner block ends their use and destroys result before the final count.
        const soap::Remotable* read = result.object();
        ASSERT_NE(read, nullptr);
        // Compares addresses: the reader must use the registered type description itself, not an
        // equal one.
        EXPECT_EQ(&read->typeInfo(), cte.type(QStringLiteral("RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU")));
        EXPECT_TRUE(read->isSpecified(QStringLiteral("Status")));
        EXPECT_TRUE(*read->read(QStringLiteral("Status")).boolean());
        EXPECT_TRUE(read->isSpecified(QStringLiteral("Mensagem")));
        // CodigoMensagem and DataRetorno were not assigned by the builder, so they are missing
        // from the XML and must stay unspecified after reading.
        EXPECT_FALSE(read->isSpecified(QStringLiteral("CodigoMensagem")));
        EXPECT_FALSE(read->isSpecified(QStringLiteral("DataRetorno")));
        const soap::Remotable* page = read->read(QStringLiteral("Objeto")).object();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(*page->read(QStringLiteral("NumeroTotalDeRegistro")).int32(), 40);
        const soap::Items& items = *page->read(QStringLiteral("Itens")).items();
        ASSERT_EQ(items.size(), 2u);
        // The item built with i = 1, which explains Numero 1001 and the value 1234.57 below.
        const soap::Remotable& second = *items[1].object();
        EXPECT_EQ(&second.typeInfo(), cte.type(QStringLiteral("CTe"), wsCTe));
        EXPECT_EQ(*second.read(QStringLiteral("Numero")).int32(), 1001);
        EXPECT_EQ(second.read(QStringLiteral("ValorTotalMercadoria")).decimal()->toString(),
                  QStringLiteral("1234.57"));
        EXPECT_EQ(second.read(QStringLiteral("SituacaoCTeSefaz")).enumeration()->ordinal, 3);
        EXPECT_TRUE(second.isSpecified(QStringLiteral("SituacaoCTeSefaz")));
        EXPECT_FALSE(second.isSpecified(QStringLiteral("Serie")));
        EXPECT_FALSE(second.isSpecified(QStringLiteral("Destinatario")));
        const soap::Remotable& remetente = *second.read(QStringLiteral("Remetente")).object();
        EXPECT_EQ(*remetente.read(QStringLiteral("CPFCNPJ")).string(), QStringLiteral("12345678000190"));
        EXPECT_EQ(
            *remetente.read(QStringLiteral("Endereco")).object()->read(QStringLiteral("Latitude")).string(),
            QStringLiteral("-23.5"));
        EXPECT_EQ(second.read(QStringLiteral("ProtocolosDePedidos")).items()->size(), 2u);
        // Written again, the reply is the same document.
        EXPECT_EQ(soap::MessageWriter().document(*read), soap::MessageWriter().document(*read));
    }
    EXPECT_EQ(soap::Remotable::liveCount(), before);
}

TEST_F(Wire, SchemaRejectsMembersOutOfOrder) {
    const soap::InterfaceInfo& info = *service("ICargas").info;
    auto protocolos = make("ICargas", QStringLiteral("Protocolos"), wsCarga);
    protocolos->assign(QStringLiteral("protocoloIntegracaoCarga"), Value(qint32(1)));
    protocolos->assign(QStringLiteral("RastreamentoPedido"), Value(QStringLiteral("R")));
    std::vector<Value> args;
    args.emplace_back(std::move(protocolos));
    QByteArray xml = soap::MessageWriter().request(info, QStringLiteral("FecharCarga"), args);
    // The untouched message must validate first, so that the later rejection can be put down to
    // the changed order alone.
    EXPECT_TRUE(validateMessage(info, xml).valid);
    QString text = QString::fromUtf8(xml);
    // The optional prefix lets the pattern match whether or not the writer qualifies its tags; the
    // match covers the element with its content.
    const QRegularExpression carga(
        QStringLiteral("<(\\w+:)?protocoloIntegracaoCarga>[^<]*</(\\w+:)?protocoloIntegracaoCarga>"));
    const QRegularExpressionMatch moved = carga.match(text);
    const qsizetype rastreamento =
        text.indexOf(QRegularExpression(QStringLiteral("<(\\w+:)?RastreamentoPedido>")));
    // Also guards the edit: because the moved element lies after RastreamentoPedido, removing it
    // leaves the insertion offset valid. A missing RastreamentoPedido gives -1 and stops the test
    // here.
    ASSERT_TRUE(moved.hasMatch() && rastreamento > 0 && moved.capturedStart() > rastreamento) << text;
    text.remove(moved.capturedStart(), moved.capturedLength());
    // captured() still returns the original text, since the match keeps its own copy of the string
    // it searched.
    text.insert(rastreamento, moved.captured());
    xml = text.toUtf8();
    EXPECT_FALSE(validateMessage(info, xml).valid);
}
