// Building a service's interface and types from the contract model, and its
// registrations: interface, SOAP action, invoke options, then each operation
// with its parameters and result element, then every type it uses.
#include "services/ServiceContracts.h"

#include "soap/Namespaces.h"
#include "soap/Options.h"
#include "soap/RemotableTypeRegistry.h"
#include "soap/SoapError.h"

#include <QSet>
#include <memory>
#include <optional>

namespace services {

namespace {

// Owns the contract of each registered service. Being local to the function, the list is created
// on first use, so a registration at load time already finds it.
std::vector<std::unique_ptr<ServiceContract>>& built() {
    static std::vector<std::unique_ptr<ServiceContract>> contracts;
    return contracts;
}

// Class names as the units carry them: element classes take the plain XML
// name where it is free, arrays, enumerations and the stream next, and the
// complex-type classes a numeric suffix (Pessoa2 beside Pessoa, CTe3 and CTe4
// beside CTe and CTe2).
class Names {
public:
    // Gives the bare name to whoever asks first; later requests for it get a number.
    QString plain(const QString& name) { return free(name) ? take(name) : suffixed(name); }
    // Counts up from 2 to the first unused name, even if the bare name is free. If Pessoa and
    // Pessoa2 are both taken, the result is Pessoa3.
    QString suffixed(const QString& name) {
        for (int n = 2;; ++n) {
            const QString candidate = name + QString::number(n);
            if (free(candidate)) return take(candidate);
        }
    }

private:
    bool free(const QString& name) const { return !used_.contains(name); }
    QString take(const QString& name) {
        used_.insert(name);
        return name;
    }
    // Names given out so far. build() makes a new Names each time, so they are unique within one
    // service only.
    QSet<QString> used_;
};

// Must agree with TypeRef::kind(), which sorts the same declarations into the same SOAP kinds.
soap::TypeKind classKind(DeclKind kind) {
    switch (kind) {
    case DeclKind::Array:
        return soap::TypeKind::Array;
    case DeclKind::Enumeration:
        return soap::TypeKind::Enumeration;
    case DeclKind::Stream:
        return soap::TypeKind::Stream;
    default:
        return soap::TypeKind::Complex;
    }
}

// Builds the contract of one service and is good for a single build(), which moves the contract
// out.
class ServiceBuilder {
public:
    explicit ServiceBuilder(const ContractService& decl)
        : c_(std::make_unique<ServiceContract>()) {
        c_->decl = &decl;
        c_->types = ContractModel::embedded().typesUsedBy(decl);
    }

    // Names, then empty classes, then contents. The order of the first three loops decides who
    // gets the plain names, and the classes must all exist before they are filled because types
    // may refer to each other.
    std::unique_ptr<ServiceContract> build() {
        Names names;
        // Element names are reserved first, though the elements themselves are made later. If two
        // namespaces both declare Pessoa, the first declared gets Pessoa and the second Pessoa2.
        for (const ContractType* t : c_->types)
            if (t->isComplex()) elementNames_.insert(t, names.plain(t->name));
        for (const ContractType* t : c_->types)
            if (!t->isComplex())
                c_->classes.insert(t, soap::newTypeInfo(classKind(t->kind), names.plain(t->name)));
        for (const ContractType* t : c_->types) {
            if (!t->isComplex()) continue;
            // With the plain name reserved for the element, the class of Pessoa becomes Pessoa2,
            // or the next free number.
            c_->classes.insert(t, soap::newTypeInfo(soap::TypeKind::Complex, names.suffixed(t->name)));
            soap::TypeInfo* element = soap::newTypeInfo(soap::TypeKind::Complex, elementNames_.value(t));
            // The element gets no members of its own; they are set on the class it is based on.
            element->base = c_->classes.value(t);
            c_->elements.insert(t, element);
        }
        for (const ContractType* t : c_->types) {
            soap::TypeInfo* info = c_->classes.value(t);
            if (t->kind == DeclKind::Enumeration) info->enumValues = t->values;
            // typeOf() would give null for a class not yet created, hence the separate loop.
            if (t->kind == DeclKind::Array) info->item = typeOf(t->item);
            if (t->isComplex()) {
                std::vector<soap::MemberInfo> members;
                for (const ContractMember& m : t->members)
                    members.push_back({m.name, typeOf(m.type), m.flags});
                info->setMembers(std::move(members));
            }
        }
        soap::InterfaceInfo* info = soap::newInterfaceInfo(c_->decl->name);
        info->guid = c_->decl->guid;
        info->unit = c_->decl->unit;
        for (const ContractOperation& op : c_->decl->operations) {
            soap::MethodDecl m;
            m.name = op.name;
            for (const ContractParam& p : op.params)
                m.params.push_back({p.name, typeOf(p.type), p.nullable});
            m.result = typeOf(op.result);
            info->methods.push_back(std::move(m));
        }
        c_->info = info;
        // The explicit move is needed because c_ is a member, which a plain return would try to
        // copy.
        return std::move(c_);
    }

private:
    // Gives the numbered class of a complex type, not its element; null when the type is not among
    // the service's types.
    const soap::TypeInfo* typeOf(const TypeRef& ref) const {
        if (!ref.type) return &soap::primitiveType(ref.primitive);
        return c_->classes.value(ref.type);
    }

    std::unique_ptr<ServiceContract> c_;
    QHash<const ContractType*, QString> elementNames_;
};

// Formats the namespace setting and, for arrays, the name of the item element; an empty item name
// leaves that setting out.
QString namespaceOption(const QString& ns, const QString& itemName = {}) {
    QList<QPair<QString, QString>> settings{{QStringLiteral("Namespace"), ns}};
    if (!itemName.isEmpty()) settings.append({QStringLiteral("ArrayItemName"), itemName});
    return soap::Options::format(settings);
}

// The registration a parameter gets, if any: options text and flags.
std::optional<std::pair<QString, int>> paramRegistration(const ContractParam& p) {
    // Reference types are Nillable whether or not the contract marks them; those declared in a
    // contract also carry their namespace, and arrays their item name. The nullable mark is read
    // only for the remaining value types, and without it they get no registration.
    switch (p.type.kind()) {
    case soap::TypeKind::String:
    case soap::TypeKind::AnyType:
        return std::pair{QString(), int(soap::Nillable)};
    case soap::TypeKind::Complex:
        return std::pair{namespaceOption(p.type.xmlNamespace()), int(soap::Nillable)};
    case soap::TypeKind::Array:
        return std::pair{namespaceOption(p.type.xmlNamespace(), p.type.type->item.xmlName()),
                         int(soap::Nillable)};
    case soap::TypeKind::Enumeration:
    case soap::TypeKind::Stream:
        return std::pair{namespaceOption(p.type.xmlNamespace()), 0};
    default:
        if (p.nullable) return std::pair{QString(), int(soap::Nillable)};
        return std::nullopt;
    }
}

// Registers the interface before anything that refers to it, then each method with its parameters
// and its result.
void registerOperations(const ServiceContract& c) {
    soap::InvokableClassRegistry& registry = soap::invokableRegistry();
    const soap::InterfaceInfo& info = *c.info;
    registry.registerInterface(info, soap::serviceNamespace(), QStringLiteral("utf-8"), QString(), QString());
    registry.registerDefaultSOAPAction(info, soap::serviceNamespace() + info.name +
                                                 QStringLiteral("/%operationName%"));
    registry.registerInvokeOptions(info, soap::ioDocument);
    // One namespace for the results of all operations; it is not read from the result type.
    const QString envelopeNs = namespaceOption(soap::dataContractNamespace(QStringLiteral("VAV.WebService")));
    for (const ContractOperation& op : c.decl->operations) {
        // Operation Consulta returns ConsultaResult. The name goes into the method's ReturnName
        // option and is registered below as a parameter, and the two must match.
        const QString resultName = op.name + QStringLiteral("Result");
        registry.registerMethodInfo(info, op.name, QString(),
                                    soap::Options::format({{QStringLiteral("ReturnName"), resultName}}),
                                    soap::Optional | soap::Nillable);
        for (const ContractParam& p : op.params)
            if (auto r = paramRegistration(p))
                registry.registerParamInfo(info, op.name, p.name, QString(), r->first, r->second);
        registry.registerParamInfo(info, op.name, resultName, QString(), envelopeNs, soap::Nillable);
    }
}

// Registers the classes of all types first and the elements of the complex ones in a second loop,
// after the classes they are based on.
void registerTypes(const ServiceContract& c) {
    soap::RemotableTypeRegistry& registry = soap::remotableTypeRegistry();
    // The XML name is passed only where the class was renamed: Pessoa2 is registered with Pessoa,
    // while a class that kept its name gets an empty string.
    auto xmlNameIfDifferent = [](const soap::TypeInfo* info, const ContractType* t) {
        return info->name == t->name ? QString() : t->name;
    };
    for (const ContractType* t : c.types) {
        const soap::TypeInfo* info = c.classes.value(t);
        if (!t->isComplex()) {
            registry.registerXSInfo(*info, t->xmlNamespace, info->name, xmlNameIfDifferent(info, t));
            continue;
        }
        registry.registerXSClass(*info, t->xmlNamespace, info->name, xmlNameIfDifferent(info, t), false,
                                 soap::MultiRefOption::ocDefault);
        for (const ContractMember& m : t->members)
            if (m.type.kind() == soap::TypeKind::Array)
                registry.registerExternalPropName(
                    *info, m.name,
                    soap::Options::format({{QStringLiteral("ArrayItemName"), m.type.type->item.xmlName()}}));
    }
    for (const ContractType* t : c.types) {
        if (!t->isComplex()) continue;
        const soap::TypeInfo* element = c.elements.value(t);
        registry.registerXSClass(*element, t->xmlNamespace, element->name, xmlNameIfDifferent(element, t),
                                 false, soap::MultiRefOption::ocDefault);
    }
}

} // namespace

// Finds a type's class by its XML name. An empty namespace matches any, but then the name must be
// unique in the service; both no match and a second match throw.
const soap::TypeInfo* ServiceContract::type(const QString& xmlName, const QString& clrNamespace) const {
    const soap::TypeInfo* found = nullptr;
    for (const ContractType* t : types) {
        if (t->name != xmlName || (!clrNamespace.isEmpty() && t->clrNamespace != clrNamespace)) continue;
        if (found)
            throw soap::SoapError(
                QStringLiteral("%1 carries %2 in more than one namespace").arg(decl->name, xmlName));
        found = classes.value(t);
    }
    if (!found)
        throw soap::SoapError(
            QStringLiteral("%1 carries no type %2 %3").arg(decl->name, xmlName, clrNamespace));
    return found;
}

// Builds the service's contract, registers it and keeps it for serviceContract(). An unknown name
// throws, and a contract is stored only after both registrations have returned.
void registerService(const QString& interfaceName) {
    const ContractService* decl = ContractModel::embedded().service(interfaceName);
    if (!decl) throw soap::SoapError(QStringLiteral("no contract for service %1").arg(interfaceName));
    std::unique_ptr<ServiceContract> c = ServiceBuilder(*decl).build();
    registerOperations(*c);
    registerTypes(*c);
    auto& all = built();
    for (auto& existing : all) {
        // Registering a service again replaces its contract and destroys the earlier one, so a
        // pointer obtained from serviceContract() must not be held across that call.
        if (existing->decl == decl) {
            existing = std::move(c);
            return;
        }
    }
    all.push_back(std::move(c));
}

// Null until registerService() has run for that interface, even if the contract files declare it.
const ServiceContract* serviceContract(const QString& interfaceName) {
    for (const auto& c : built())
        if (c->decl->name == interfaceName) return c.get();
    return nullptr;
}

} // namespace services
