// Type information: member index, primitives and the runtime-owned store.
#include "soap/TypeInfo.h"

#include "soap/SoapError.h"

#include <memory>
#include <mutex>

namespace soap {

// A member's place in the list is the index used for it elsewhere, as by Remotable and
// MessageWriter. Members without a type or with a repeated name are refused.
void TypeInfo::setMembers(std::vector<MemberInfo> members) {
    index_.clear();
    for (int i = 0; i < int(members.size()); ++i) {
        if (!members[i].type)
            throw SoapError(QStringLiteral("member %1 of %2 has no type").arg(members[i].name, name));
        if (index_.contains(members[i].name))
            throw SoapError(QStringLiteral("member %1 declared twice in %2").arg(members[i].name, name));
        index_.insert(members[i].name, i);
    }
    members_ = std::move(members);
}

// Climbs to the nearest class that has members, or to the topmost base if none has. Lists are not
// merged: a class with members of its own shows only those, so it has to list inherited ones
// itself.
const TypeInfo& TypeInfo::layout() const {
    const TypeInfo* t = this;
    while (t->members_.empty() && t->base)
        t = t->base;
    return *t;
}

const std::vector<MemberInfo>& TypeInfo::members() const {
    return layout().members_;
}

// Gives -1 for an unknown name; callers test for it or turn it into an error.
int TypeInfo::memberIndex(const QString& memberName) const {
    return layout().index_.value(memberName, -1);
}

// Compares descriptors by address, not by name, and counts a type as derived from itself.
bool TypeInfo::derivesFrom(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

// The position in enumValues is the ordinal; matching is case-sensitive and -1 means no such
// value.
int TypeInfo::enumOrdinal(QStringView valueName) const {
    for (int i = 0; i < enumValues.size(); ++i)
        if (enumValues[i] == valueName) return i;
    return -1;
}

// Works by exclusion, so a kind added to TypeKind counts as primitive until it is listed here, and
// then also needs a row in the table below.
bool TypeInfo::isPrimitive() const {
    return kind != TypeKind::Enumeration && kind != TypeKind::Array && kind != TypeKind::Stream &&
           kind != TypeKind::Complex;
}

// Names the kinds that Value keeps behind a pointer and that initialValue starts as null.
bool TypeInfo::holdsObjects() const {
    return kind == TypeKind::Complex || kind == TypeKind::Decimal || kind == TypeKind::DateTime;
}

namespace {

struct Primitive {
    TypeKind kind;
    const char* name;
};
// These names are the local names in the XML Schema namespace, so they are spelled exactly as
// there.
constexpr Primitive primitives[] = {
    {TypeKind::String, "string"},     {TypeKind::Int, "int"},         {TypeKind::Long, "long"},
    {TypeKind::Double, "double"},     {TypeKind::Boolean, "boolean"}, {TypeKind::Decimal, "decimal"},
    {TypeKind::DateTime, "dateTime"}, {TypeKind::AnyType, "anyType"},
};

// Filled once on first use and not changed later, so references and pointers into it stay valid
// and can serve as the identity of a type.
const std::vector<TypeInfo>& primitiveTable() {
    static const std::vector<TypeInfo> table = [] {
        std::vector<TypeInfo> t;
        for (const Primitive& p : primitives) {
            TypeInfo info;
            info.kind = p.kind;
            info.name = QString::fromLatin1(p.name);
            t.push_back(info);
        }
        return t;
    }();
    return table;
}

} // namespace

const TypeInfo& primitiveType(TypeKind kind) {
    for (const TypeInfo& t : primitiveTable())
        if (t.kind == kind) return t;
    throw SoapError(QStringLiteral("not a primitive type kind"));
}

QString xsdTypeName(TypeKind kind) {
    return primitiveType(kind).name;
}

// Returns null for a name outside the table, unlike primitiveType, which throws.
const TypeInfo* primitiveByName(QStringView xsdName) {
    for (const TypeInfo& t : primitiveTable())
        if (t.name == xsdName) return &t;
    return nullptr;
}

// The store owns the descriptor until the program ends. Holding it by pointer keeps its address
// fixed while the vector grows, which the registry relies on; the lock covers the store only, not
// what the caller later fills in.
TypeInfo* newTypeInfo(TypeKind kind, const QString& name) {
    static std::mutex lock;
    static std::vector<std::unique_ptr<TypeInfo>> store;
    auto info = std::make_unique<TypeInfo>();
    info->kind = kind;
    info->name = name;
    std::lock_guard guard(lock);
    store.push_back(std::move(info));
    return store.back().get();
}

} // namespace soap
