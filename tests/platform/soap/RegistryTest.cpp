// The two registries: what registering records, what is rejected, and that an
// XML type may be registered by several classes.
#include "QtPrinting.h"
#include "ShopTypes.h"

#include "soap/SoapError.h"

#include <gtest/gtest.h>

using namespace soap;

// Checks what the type registry and the operation registry remember, and which registrations or
// lookups they refuse by throwing. Every test starts from its own ShopTypes, which brings a set of
// types and an interface already registered, so a test can add to it or break its rules without
// touching the others. Order matters in the operation registry: an interface has to be known
// before its options can be recorded, and registering it again discards what was recorded for its
// parameters.
TEST(RemotableTypeRegistry, SeveralClassesForOneXmlType) {
    ShopTypes shop;
    TypeInfo* other = newTypeInfo(TypeKind::Complex, QStringLiteral("Item3"));
    other->setMembers({{QStringLiteral("Codigo"), &primitiveType(TypeKind::Int), Optional}});
    EXPECT_NO_THROW(
        shop.types.registerXSClass(*other, shop.ns, QStringLiteral("Item3"), QStringLiteral("Item")));
    // Repeating the same registration is harmless: the class is still listed once below.
    EXPECT_NO_THROW(
        shop.types.registerXSClass(*other, shop.ns, QStringLiteral("Item3"), QStringLiteral("Item")));
    const QList<const TypeInfo*> classes = shop.types.typesFor(shop.ns, QStringLiteral("Item"));
    // Classes come back in the order of registration, so the newcomer stands behind the two that
    // were there before.
    EXPECT_EQ(classes, (QList<const TypeInfo*>{shop.item, shop.itemElement, other}));
    int items = 0;
    // Counts how often the XML name is listed. Three classes share Item, yet it must appear once.
    for (const QualifiedName& q : shop.types.xmlTypes())
        items += q.name == QLatin1String("Item");
    EXPECT_EQ(items, 1);
    EXPECT_EQ(shop.types.xmlType(*shop.item).name, QStringLiteral("Item"));
    EXPECT_EQ(shop.types.xmlType(primitiveType(TypeKind::DateTime)).name, QStringLiteral("dateTime"));
    EXPECT_EQ(shop.types.arrayItemName(*shop.item, QStringLiteral("Tags")), QStringLiteral("Tag"));
    EXPECT_EQ(shop.types.arrayItemName(*shop.itemElement, QStringLiteral("Filhos")), QStringLiteral("Item"));
}

TEST(RemotableTypeRegistry, RejectsRegistrationsThatCannotHold) {
    ShopTypes shop;
    TypeInfo* unregistered = newTypeInfo(TypeKind::Enumeration, QStringLiteral("Solta"));
    // The two calls are not interchangeable: a class is refused here, and the enumeration is
    // refused by registerXSClass below.
    EXPECT_THROW(shop.types.registerXSInfo(*shop.item, shop.ns, QStringLiteral("Item")), SoapError);
    EXPECT_THROW(shop.types.registerXSClass(*shop.cor, shop.ns, QStringLiteral("Cor")), SoapError);
    EXPECT_THROW(shop.types.registerXSInfo(*shop.cor, QString(), QStringLiteral("Cor")), SoapError);
    // An item name makes sense for a list only, and Nome holds a single text.
    EXPECT_THROW(shop.types.registerExternalPropName(*shop.item, QStringLiteral("Nome"),
                                                     QStringLiteral("[ArrayItemName=\"x\"]")),
                 SoapError);
    // Tags is a list, so here it is the option that is refused and not the member.
    EXPECT_THROW(shop.types.registerExternalPropName(*shop.item, QStringLiteral("Tags"),
                                                     QStringLiteral("[Namespace=\"x\"]")),
                 SoapError);
    EXPECT_THROW(shop.types.registerExternalPropName(*shop.item, QStringLiteral("Nada"),
                                                     QStringLiteral("[ArrayItemName=\"x\"]")),
                 SoapError);
    // Asking for the XML name of an unregistered type throws, so callers never get an empty name
    // to write.
    EXPECT_THROW(shop.types.xmlType(*unregistered), SoapError);
}

TEST(InvokableRegistry, RecordsWhatTheRegistrationsSay) {
    ShopTypes shop;
    EXPECT_EQ(shop.invokables.soapAction(*shop.shop, QStringLiteral("Buscar")),
              QStringLiteral("http://tempuri.org/IShop/Buscar"));
    EXPECT_EQ(shop.invokables.returnName(*shop.shop, QStringLiteral("Buscar")),
              QStringLiteral("BuscarResult"));
    auto tags = shop.invokables.paramInfo(*shop.shop, QStringLiteral("Buscar"), QStringLiteral("tags"));
    ASSERT_TRUE(tags.has_value());
    EXPECT_EQ(tags->options.value(QStringLiteral("ArrayItemName")), QStringLiteral("string"));
    EXPECT_EQ(tags->flags, Nillable);
    // A parameter without a registration of its own gives an empty optional, not an error.
    EXPECT_FALSE(shop.invokables.paramInfo(*shop.shop, QStringLiteral("Buscar"), QStringLiteral("inicio"))
                     .has_value());
    EXPECT_EQ(shop.invokables.callCount(InvokableClassRegistry::ParamInfo), 3);
    // Registering the interface again starts it afresh.
    shop.invokables.registerInterface(*shop.shop, serviceNamespace(), QStringLiteral("utf-8"));
    // The new registration replaces the old one instead of standing beside it, so the count stays
    // at one while the parameter details are gone.
    EXPECT_EQ(shop.invokables.interfaces().size(), 1);
    EXPECT_FALSE(
        shop.invokables.paramInfo(*shop.shop, QStringLiteral("Buscar"), QStringLiteral("tags")).has_value());
}

TEST(InvokableRegistry, RejectsUnknownInterfacesOperationsAndParameters) {
    ShopTypes shop;
    InterfaceInfo* stranger = newInterfaceInfo(QStringLiteral("IStranger"));
    // The operation is complete and uses a registered type, so the refusal below is due to the
    // interface itself, which was never registered.
    stranger->methods.push_back({QStringLiteral("Op"), {}, shop.item});
    EXPECT_THROW(shop.invokables.registerInvokeOptions(*stranger, ioDocument), SoapError);
    EXPECT_THROW(shop.invokables.registerMethodInfo(*shop.shop, QStringLiteral("Vender"), {}, {}, 5),
                 SoapError);
    EXPECT_THROW(shop.invokables.registerParamInfo(*shop.shop, QStringLiteral("Buscar"),
                                                   QStringLiteral("fim"), {}, {}, 4),
                 SoapError);
    // The options text has neither the brackets nor the quotes used in forms such as
    // [ArrayItemName="x"], and is refused instead of being ignored.
    EXPECT_THROW(shop.invokables.registerParamInfo(*shop.shop, QStringLiteral("Buscar"),
                                                   QStringLiteral("item"), {}, QStringLiteral("Namespace=x"),
                                                   4),
                 SoapError);
    // Lookups are as strict as registrations: an unknown operation throws and does not yield an
    // empty action.
    EXPECT_THROW(shop.invokables.soapAction(*shop.shop, QStringLiteral("Vender")), SoapError);
    EXPECT_THROW(shop.invokables.registration(*stranger), SoapError);
}
