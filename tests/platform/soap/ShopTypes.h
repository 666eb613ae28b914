// A small contract for the layer's tests: an item that nests itself, an
// enumeration, arrays, and one interface with an operation over them.
#pragma once

#include "soap/InvokableRegistry.h"
#include "soap/Namespaces.h"
#include "soap/RemotableTypeRegistry.h"

// Builds one complete SOAP contract in memory, so that a test needs no more than a ShopTypes
// object. The member initialisers create the bare type and interface descriptors, the constructor
// body links them through plain pointers, and the links are then entered in the two registries
// held by the same object. The order matters: a descriptor has to exist before another one points
// to it. Metadata about parameters is tied to the operation by name, so the strings given in the
// later calls must repeat those used when the operation was described.
struct ShopTypes {
    soap::TypeInfo* cor = soap::newTypeInfo(soap::TypeKind::Enumeration, QStringLiteral("Cor"));
    soap::TypeInfo* strings = soap::newTypeInfo(soap::TypeKind::Array, QStringLiteral("ArrayOfstring"));
    soap::TypeInfo* item = soap::newTypeInfo(soap::TypeKind::Complex, QStringLiteral("Item2"));
    soap::TypeInfo* itemElement = soap::newTypeInfo(soap::TypeKind::Complex, QStringLiteral("Item"));
    soap::TypeInfo* items = soap::newTypeInfo(soap::TypeKind::Array, QStringLiteral("ArrayOfItem"));
    soap::InterfaceInfo* shop = soap::newInterfaceInfo(QStringLiteral("IShop"));
    soap::RemotableTypeRegistry types;
    soap::InvokableClassRegistry invokables;
    const QString ns = soap::dataContractNamespace(QStringLiteral("Loja.Tipos"));

    ShopTypes() {
        using soap::primitiveType;
        using soap::TypeKind;
        cor->enumValues = {QStringLiteral("Azul"), QStringLiteral("Verde")};
        strings->item = &primitiveType(TypeKind::String);
        // Closes a cycle: the Filhos member of item has the type items, and the element type of
        // items is item again. Code that walks the contract must follow values, not types, or it
        // never ends.
        items->item = item;
        // The names stand in ascending alphabetical order, from Codigo to Tags. Quando alone has
        // no flag, so it is neither optional nor nillable; the string and the two arrays are both.
        item->setMembers({
            {QStringLiteral("Codigo"), &primitiveType(TypeKind::Int), soap::Optional},
            {QStringLiteral("Cor"), cor, soap::Optional},
            {QStringLiteral("Filhos"), items, soap::Optional | soap::Nillable},
            {QStringLiteral("Nome"), &primitiveType(TypeKind::String), soap::Optional | soap::Nillable},
            {QStringLiteral("Preco"), &primitiveType(TypeKind::Decimal), soap::Optional},
            {QStringLiteral("Quando"), &primitiveType(TypeKind::DateTime), 0},
            {QStringLiteral("Tags"), strings, soap::Optional | soap::Nillable},
        });
        // This type adds no members of its own and reaches those of item through base.
        itemElement->base = item;
        shop->methods.push_back({QStringLiteral("Buscar"),
                                 {{QStringLiteral("item"), item, false},
                                  {QStringLiteral("tags"), strings, false},
                                  {QStringLiteral("inicio"), &primitiveType(TypeKind::Int), false}},
                                 item});
        types.registerXSInfo(*cor, ns, QStringLiteral("Cor"));
        types.registerXSInfo(*strings, soap::arraysNamespace(), QStringLiteral("ArrayOfstring"));
        types.registerXSInfo(*items, ns, QStringLiteral("ArrayOfItem"));
        types.registerXSClass(*item, ns, QStringLiteral("Item2"), QStringLiteral("Item"));
        // The element name belongs to the place of use, not to the array type: the same strings
        // type is given Tag here and string for the tags parameter below.
        types.registerExternalPropName(*item, QStringLiteral("Tags"),
                                       QStringLiteral("[ArrayItemName=\"Tag\"]"));
        types.registerXSClass(*itemElement, ns, QStringLiteral("Item"));
        invokables.registerInterface(*shop, soap::serviceNamespace(), QStringLiteral("utf-8"));
        invokables.registerDefaultSOAPAction(*shop, soap::serviceNamespace() +
                                                        QStringLiteral("IShop/%operationName%"));
        invokables.registerInvokeOptions(*shop, soap::ioDocument);
        // The ReturnName given here is the name under which the result's own namespace is
        // registered further down, so the two strings must agree.
        invokables.registerMethodInfo(*shop, QStringLiteral("Buscar"), {},
                                      QStringLiteral("[ReturnName=\"BuscarResult\"]"), 5);
        invokables.registerParamInfo(*shop, QStringLiteral("Buscar"), QStringLiteral("item"), {},
                                     QStringLiteral("[Namespace=\"%1\"]").arg(ns), soap::Nillable);
        // The namespace differs from that of item because ArrayOfstring was registered under the
        // arrays namespace.
        invokables.registerParamInfo(
            *shop, QStringLiteral("Buscar"), QStringLiteral("tags"), {},
            QStringLiteral("[Namespace=\"%1\", ArrayItemName=\"string\"]").arg(soap::arraysNamespace()),
            soap::Nillable);
        invokables.registerParamInfo(*shop, QStringLiteral("Buscar"), QStringLiteral("BuscarResult"), {},
                                     QStringLiteral("[Namespace=\"%1\"]").arg(ns), soap::Nillable);
    }
};
