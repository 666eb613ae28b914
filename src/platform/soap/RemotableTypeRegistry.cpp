// The remotable type registry.
#include "soap/RemotableTypeRegistry.h"

#include "soap/Namespaces.h"
#include "soap/Options.h"
#include "soap/SoapError.h"

namespace soap {

namespace {

// The separator keeps pairs apart that would run together: a with bc, and ab with c.
QString key(const QString& ns, const QString& name) {
    return ns + QLatin1Char('|') + name;
}

// Uses the address of the descriptor, so classes of the same name stay distinct, and a descriptor
// has to stay where it is once registered.
QString memberKey(const TypeInfo& cls, const QString& member) {
    return QString::number(quintptr(&cls), 16) + QLatin1Char('.') + member;
}

} // namespace

// Shared end of both register calls. A type registered again replaces its earlier entry, and a
// rejected registration is not counted because the checks come first.
void RemotableTypeRegistry::add(TypeRegistration r, Call call) {
    if (r.ns.isEmpty())
        throw SoapError(QStringLiteral("type %1 registered without a namespace").arg(r.typeName));
    if (r.typeName.isEmpty()) throw SoapError(QStringLiteral("type registered without a name"));
    std::lock_guard guard(lock_);
    ++calls_[call];
    const QString k = key(r.ns, r.xmlName);
    auto old = byType_.constFind(r.type);
    // A type that changes its XML name leaves the list of the old one. That list may end up empty,
    // which xmlTypes allows for.
    if (old != byType_.constEnd() && key(old->ns, old->xmlName) != k)
        byXmlName_[key(old->ns, old->xmlName)].removeAll(r.type);
    // Taken only after the removal above: adding a key to the hash can move its entries and would
    // leave an earlier reference dangling.
    QList<const TypeInfo*>& list = byXmlName_[k];
    if (list.isEmpty()) order_.append({r.ns, r.xmlName});
    // Several types may share an XML name; typesFor returns them all, and WsdlEmitter refuses the
    // clash only within one service.
    if (!list.contains(r.type)) list.append(r.type);
    // r is moved from here, so this has to stay the last use of it.
    byType_.insert(r.type, std::move(r));
}

// Accepts complex types only. An empty xmlName means the class goes by className on the wire.
void RemotableTypeRegistry::registerXSClass(const TypeInfo& cls, const QString& ns, const QString& className,
                                            const QString& xmlName, bool scalar, MultiRefOption multiRef) {
    if (cls.kind != TypeKind::Complex)
        throw SoapError(QStringLiteral("RegisterXSClass: %1 is not a class").arg(className));
    add({&cls, ns, className, xmlName.isEmpty() ? className : xmlName, true, scalar, multiRef}, XSClass);
}

// Covers the kinds that are neither classes nor primitives. Primitives need no registration, as
// xmlType answers for them directly.
void RemotableTypeRegistry::registerXSInfo(const TypeInfo& info, const QString& ns, const QString& typeName,
                                           const QString& xmlName) {
    if (info.kind != TypeKind::Array && info.kind != TypeKind::Enumeration && info.kind != TypeKind::Stream)
        throw SoapError(
            QStringLiteral("RegisterXSInfo: %1 is not an array, enumeration or stream").arg(typeName));
    add({&info, ns, typeName, xmlName.isEmpty() ? typeName : xmlName, false, false,
         MultiRefOption::ocDefault},
        XSInfo);
}

// Sets the element name for the items of one array member, as in [ArrayItemName="Line"]. All
// checks, the strict parse among them, run before the lock is taken, so a bad call changes
// nothing.
void RemotableTypeRegistry::registerExternalPropName(const TypeInfo& cls, const QString& member,
                                                     const QString& options) {
    int i = cls.memberIndex(member);
    if (i < 0)
        throw SoapError(
            QStringLiteral("RegisterExternalPropName: %1 has no member %2").arg(cls.name, member));
    if (cls.members()[size_t(i)].type->kind != TypeKind::Array)
        throw SoapError(
            QStringLiteral("RegisterExternalPropName: %1.%2 is not an array").arg(cls.name, member));
    Options o = Options::parse(options);
    if (!o.contains(QStringLiteral("ArrayItemName")))
        throw SoapError(
            QStringLiteral("RegisterExternalPropName: %1.%2 without ArrayItemName").arg(cls.name, member));
    std::lock_guard guard(lock_);
    ++calls_[ExternalPropName];
    itemNames_.insert(memberKey(cls, member), o.value(QStringLiteral("ArrayItemName")));
}

// Hands out a copy, so the caller can go on using it after the lock is released and while others
// register.
std::optional<TypeRegistration> RemotableTypeRegistry::registration(const TypeInfo& type) const {
    std::lock_guard guard(lock_);
    auto it = byType_.constFind(&type);
    if (it == byType_.constEnd()) return std::nullopt;
    return *it;
}

// Primitives map to the XML Schema namespace under their own name; another type has to be
// registered or the call throws.
QualifiedName RemotableTypeRegistry::xmlType(const TypeInfo& type) const {
    if (type.isPrimitive()) return {xmlSchemaNamespace(), type.name};
    auto r = registration(type);
    if (!r) throw SoapError(QStringLiteral("type %1 is not registered").arg(type.name));
    return {r->ns, r->xmlName};
}

QList<const TypeInfo*> RemotableTypeRegistry::typesFor(const QString& ns, const QString& xmlName) const {
    std::lock_guard guard(lock_);
    return byXmlName_.value(key(ns, xmlName));
}

// A name given through registerExternalPropName wins; otherwise items take the XML name of their
// type, such as string. The member must be an array, since its item type is followed unchecked.
QString RemotableTypeRegistry::arrayItemName(const TypeInfo& cls, const QString& member) const {
    const TypeInfo& layout = cls.layout();
    {
        // The block ends the lock before xmlType below, which takes it again through registration
        // and would block on a plain mutex.
        std::lock_guard guard(lock_);
        auto it = itemNames_.constFind(memberKey(layout, member));
        if (it != itemNames_.constEnd()) return *it;
    }
    int i = layout.memberIndex(member);
    if (i < 0) throw SoapError(QStringLiteral("%1 has no member %2").arg(cls.name, member));
    return xmlType(*layout.members()[size_t(i)].type->item).name;
}

QList<QualifiedName> RemotableTypeRegistry::xmlTypes() const {
    std::lock_guard guard(lock_);
    QList<QualifiedName> result;
    // Names are kept in the order they were first used; those whose types have since moved to
    // another name are skipped.
    for (const QualifiedName& q : order_)
        if (!byXmlName_.value(key(q.ns, q.name)).isEmpty()) result.append(q);
    return result;
}

int RemotableTypeRegistry::callCount(Call call) const {
    std::lock_guard guard(lock_);
    return calls_[call];
}

// One registry for the process, built on first use, so registrations made during static
// initialization of other units find it ready.
RemotableTypeRegistry& remotableTypeRegistry() {
    static RemotableTypeRegistry registry;
    return registry;
}

} // namespace soap
