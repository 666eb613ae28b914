// Type information the runtime works from: one TypeInfo per declared type of
// a service (complex-type class, element class, array, enumeration, stream)
// and fixed ones for the XSD primitives. A complex type lists its members in
// wire order with their types and flags; reading and writing go through it.
//
// TypeInfos made for registration are owned by the runtime (newTypeInfo) and
// live as long as the process, so the registries never point into a library
// that has been unloaded.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace soap {

enum class TypeKind {
    String,
    Int,
    Long,
    Double,
    Boolean,
    Decimal,
    DateTime,
    AnyType,
    Enumeration,
    Array,
    Stream,
    Complex
};

// Serialization flags of members, parameters and results.
enum SerializationFlag { Optional = 1, Nillable = 4 };

struct TypeInfo;

struct MemberInfo {
    QString name; // also the XML element name
    const TypeInfo* type = nullptr;
    int flags = 0;

    bool optional() const { return flags & Optional; }
    bool nillable() const { return flags & Nillable; }
};

struct TypeInfo {
    TypeKind kind = TypeKind::String;
    QString name; // the program's name (CargaIntegracao2, UnidadeMedida2); the registry holds the XML name

    QStringList enumValues;         // enumeration: value names in ordinal order
    const TypeInfo* item = nullptr; // array: the item type
    const TypeInfo* base = nullptr; // complex: the class this one derives from (element classes)

    // Complex types: own members in wire order. Builds the name index.
    void setMembers(std::vector<MemberInfo> members);
    // The members an object of this class has: its own, or its base's when it adds none.
    const std::vector<MemberInfo>& members() const;
    // The class that declares the members (itself, or the base of an element class).
    const TypeInfo& layout() const;
    int memberIndex(const QString& name) const; // -1 when there is none
    bool derivesFrom(const TypeInfo& other) const;

    int enumOrdinal(QStringView valueName) const; // -1 when unknown
    bool isPrimitive() const;
    bool holdsObjects() const; // values of this type are owned objects (complex, decimal, dateTime)

private:
    std::vector<MemberInfo> members_;
    QHash<QString, int> index_;
};

// The XSD primitive of the kind (String ... AnyType); throws for other kinds.
const TypeInfo& primitiveType(TypeKind kind);
// The XSD type name of a primitive kind ("string", "int", "dateTime", ...).
QString xsdTypeName(TypeKind kind);
// A primitive by its XSD name, nullptr when the name is not one.
const TypeInfo* primitiveByName(QStringView xsdName);

// Runtime-owned type information; lives until the process ends.
TypeInfo* newTypeInfo(TypeKind kind, const QString& name);

} // namespace soap
