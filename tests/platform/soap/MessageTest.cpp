// Document/literal messages written and read back through the registries:
// member rules on the wire, nil, required members, exact values, faults.
#include "QtPrinting.h"
#include "ShopTypes.h"

#include "soap/MessageReader.h"
#include "soap/MessageWriter.h"
#include "soap/SampleValues.h"
#include "soap/SoapError.h"

#include <QXmlStreamReader>
#include <gtest/gtest.h>

using namespace soap;

namespace {

// Writes SOAP messages from objects in memory and reads them back, with one set of registered
// types shared by both directions. Tests fill an object through assign(), which checks each value
// against its member and marks the member as specified; the writer uses those marks to decide what
// goes on the wire, and the reader sets them again from the elements it finds. The remaining tests
// feed the reader handmade replies or check that sample objects are released.
class Messages : public ::testing::Test {
protected:
    // Must stay first: the writer and the reader are initialised from its registries, and members
    // are initialised in the order of declaration.
    ShopTypes shop;
    MessageWriter writer{shop.types, shop.invokables};
    MessageReader reader{shop.types, shop.invokables};

    std::unique_ptr<Remotable> item() { return std::make_unique<Remotable>(*shop.item); }

    // Builds a request for Buscar, with the arguments in the order of the operation's parameters:
    // the object, the tags and the number 20. The object and the tags are moved in, so the caller
    // must not use them afterwards.
    QByteArray buscar(std::unique_ptr<Remotable> object, Items tags = {}) {
        std::vector<Value> args;
        args.emplace_back(std::move(object));
        args.emplace_back(std::move(tags));
        args.emplace_back(qint32(20));
        return writer.request(*shop.shop, QStringLiteral("Buscar"), args);
    }
};

// The texts of the elements of that name and namespace (the arrays one by default).
QStringList texts(const QByteArray& xml, const QString& name, const QString& ns = arraysNamespace()) {
    QStringList found;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        // Suits elements that hold nothing but text. A child element makes readElementText() raise
        // an error, which ends the loop with the texts found so far, as malformed XML does.
        if (r.isStartElement() && r.name() == name && r.namespaceUri() == ns) found << r.readElementText();
    }
    return found;
}

} // namespace

TEST_F(Messages, OptionalMembersOnlyWhenSpecifiedRequiredAlways) {
    const QByteArray empty = writer.document(*item());
    // The closing bracket is left out of the search so that an element with attributes, such as a
    // nil one, would be found too.
    EXPECT_FALSE(empty.contains("<Codigo"));
    EXPECT_FALSE(empty.contains("<Nome"));
    EXPECT_TRUE(empty.contains("<Quando>0001-01-01T00:00:00</Quando>"));

    auto object = item();
    // Assigning an empty Value still marks the member as specified, so it is written as nil
    // instead of being left out.
    object->assign(QStringLiteral("Nome"), Value());
    // Zero is written as well, because the mark decides and not the value. Codigo is assigned
    // after Nome but comes first in the XML, since the order belongs to the type.
    object->assign(QStringLiteral("Codigo"), Value(qint32(0)));
    const QByteArray xml = writer.document(*object);
    EXPECT_TRUE(xml.contains("<Nome i:nil=\"true\"")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<Codigo>0</Codigo>"));
    EXPECT_LT(xml.indexOf("<Codigo"), xml.indexOf("<Nome"));
}

TEST_F(Messages, RequestRoundTripKeepsValuesAndSpecifiedFlags) {
    auto object = item();
    object->assign(QStringLiteral("Codigo"), Value(qint32(-7)));
    object->assign(QStringLiteral("Nome"), Value(QStringLiteral("Caixa <grande> & \"forte\"")));
    // With 32 digits the number is far beyond what a double can hold, so any detour through
    // floating point would show in the text read back.
    object->assign(QStringLiteral("Preco"),
                   Value(XsDecimal::fromString(QStringLiteral("12345678901234567890.123456789012"))));
    // The value is an ordinal in memory and a name on the wire: 1 is written as Verde and must
    // come back as 1.
    object->assign(QStringLiteral("Cor"), Value(EnumValue{1}));
    // The zone is given in minutes, so -180 has to read back as -03:00, with the local time
    // unchanged.
    object->assign(QStringLiteral("Quando"),
                   Value(XsDateTime::fromFields(2026, 12, 15, 10, 30).withZone(-180)));
    Items tags;
    tags.emplace_back(QStringLiteral("a"));
    tags.emplace_back(QStringLiteral("b"));
    object->assign(QStringLiteral("Tags"), Value(std::move(tags)));
    Items children;
    auto child = item();
    child->assign(QStringLiteral("Codigo"), Value(qint32(2)));
    children.emplace_back(std::move(child));
    object->assign(QStringLiteral("Filhos"), Value(std::move(children)));
    Items tagArgs;
    tagArgs.emplace_back(QStringLiteral("x"));

    const QByteArray xml = buscar(std::move(object), std::move(tagArgs));
    // Array items are named by the registered item name, in the item type's namespace.
    EXPECT_EQ(texts(xml, QStringLiteral("Tag")), QStringList({QStringLiteral("a"), QStringLiteral("b")}))
        << xml.toStdString();
    // Tags passed as an argument take the item name registered for the parameter, while the same
    // kind of list inside the object uses Tag.
    EXPECT_EQ(texts(xml, QStringLiteral("string")), QStringList{QStringLiteral("x")});
    EXPECT_EQ(texts(xml, QStringLiteral("Cor"), shop.ns), QStringList{QStringLiteral("Verde")});

    const std::vector<Value> args = reader.request(*shop.shop, QStringLiteral("Buscar"), xml);
    ASSERT_EQ(args.size(), 3u);
    // Refers to an object owned by args, which must therefore live as long as the checks below.
    const Remotable& read = *args[0].object();
    EXPECT_EQ(*read.read(QStringLiteral("Codigo")).int32(), -7);
    EXPECT_EQ(*read.read(QStringLiteral("Nome")).string(), QStringLiteral("Caixa <grande> & \"forte\""));
    EXPECT_EQ(read.read(QStringLiteral("Preco")).decimal()->toString(),
              QStringLiteral("12345678901234567890.123456789012"));
    EXPECT_EQ(read.read(QStringLiteral("Cor")).enumeration()->ordinal, 1);
    EXPECT_EQ(read.read(QStringLiteral("Quando")).dateTime()->toString(),
              QStringLiteral("2026-12-15T10:30:00-03:00"));
    EXPECT_EQ(read.read(QStringLiteral("Tags")).items()->size(), 2u);
    const Remotable& readChild = *read.read(QStringLiteral("Filhos")).items()->at(0).object();
    EXPECT_TRUE(readChild.isSpecified(QStringLiteral("Codigo")));
    // A member missing from the XML has to stay unspecified after reading, or writing the object
    // again would add elements that were never sent.
    EXPECT_FALSE(readChild.isSpecified(QStringLiteral("Nome")));
    EXPECT_EQ(*args[2].int32(), 20);
    EXPECT_EQ(writer.document(read), writer.document(read));
}

TEST_F(Messages, ValuesThatDoNotFitTheirMemberAreRefused) {
    auto object = item();
    // Text is not converted, even when it holds a valid number.
    EXPECT_THROW(object->assign(QStringLiteral("Codigo"), Value(QStringLiteral("1"))), SoapError);
    // Ordinal 1 is accepted in the round trip above, so 2 tests the first one past the end.
    EXPECT_THROW(object->assign(QStringLiteral("Cor"), Value(EnumValue{2})), SoapError);
    EXPECT_THROW(object->assign(QStringLiteral("Nada"), Value(qint32(1))), SoapError);
    Items wrong;
    wrong.emplace_back(qint32(1));
    EXPECT_THROW(object->assign(QStringLiteral("Tags"), Value(std::move(wrong))), SoapError);
    // A refused value must leave no trace, or the member would be written although nothing was
    // stored in it.
    EXPECT_FALSE(object->isSpecified(QStringLiteral("Codigo")));
}

TEST_F(Messages, ReaderRejectsBadRepliesAndReportsFaults) {
    const QByteArray envelope =
        "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>%1</s:Body></s:Envelope>";
    // Pairs a reply body with a fragment of the expected message. The last body leaves its
    // elements open, so the envelope's own closing tag no longer matches and the XML is malformed.
    struct Case {
        const char* body;
        const char* message;
    } cases[] = {
        {"<s:Fault><faultcode>s:Client</faultcode><faultstring>Carga inexistente</faultstring></s:Fault>",
         "SOAP fault s:Client: Carga inexistente"},
        {"<BuscarResponse xmlns=\"http://tempuri.org/\"><BuscarResult><Codigo "
         "xmlns=\"%2\">doze</Codigo></BuscarResult></BuscarResponse>",
         "invalid int in element Codigo"},
        {"<BuscarResponse xmlns=\"http://tempuri.org/\"><BuscarResult><Cor "
         "xmlns=\"%2\">Roxo</Cor></BuscarResult></BuscarResponse>",
         "invalid Cor in element Cor"},
        {"<VenderResponse/>", "expected BuscarResponse"},
        {"<BuscarResponse><BuscarResult>", "malformed XML"},
    };
    for (const Case& c : cases) {
        // The namespace replaces %2 in the body before the body itself takes the place of %1 in
        // the envelope.
        const QByteArray xml = QString::fromLatin1(envelope)
                                   .arg(QString::fromLatin1(c.body).replace(QStringLiteral("%2"), shop.ns))
                                   .toUtf8();
        try {
            reader.response(*shop.shop, QStringLiteral("Buscar"), xml);
            // Records the failure without leaving the loop, so the other cases still run.
            ADD_FAILURE() << c.body;
        } catch (const SoapError& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.message))) << e.message();
        }
    }
    EXPECT_THROW(reader.response(*shop.shop, QStringLiteral("Buscar"), "<nada/>"), SoapError);
}

TEST_F(Messages, UnknownElementsAreSkipped) {
    const QString xml =
        QStringLiteral("<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
                       "<BuscarResponse xmlns=\"http://tempuri.org/\"><Extra>1</Extra><BuscarResult>"
                       "<Novo xmlns=\"%1\"><Fundo>x</Fundo></Novo><Codigo xmlns=\"%1\">5</Codigo>"
                       "</BuscarResult></BuscarResponse></s:Body></s:Envelope>")
            .arg(shop.ns);
    // Unknown elements stand both beside the result and inside the object. Novo has a child, so it
    // must be skipped as a whole for the Codigo after it to be read as 5.
    const Value v = reader.response(*shop.shop, QStringLiteral("Buscar"), xml.toUtf8());
    ASSERT_NE(v.object(), nullptr);
    EXPECT_EQ(*v.object()->read(QStringLiteral("Codigo")).int32(), 5);
}

TEST_F(Messages, SamplesOfSelfNestingTypesEnd) {
    const qint64 before = Remotable::liveCount();
    {
        // The type contains itself through Filhos, so building a sample has to stop at some depth.
        // The inner block destroys the sample before the live objects are counted again.
        auto sample = sampleObject(*shop.item, 2);
        const Remotable& child = *sample->read(QStringLiteral("Filhos")).items()->at(0).object();
        EXPECT_TRUE(sample->isSpecified(QStringLiteral("Nome")));
        EXPECT_TRUE(child.read(QStringLiteral("Filhos")).items()->size() <= 1u);
        EXPECT_FALSE(writer.document(*sample).isEmpty());
    }
    EXPECT_EQ(Remotable::liveCount(), before);
}
