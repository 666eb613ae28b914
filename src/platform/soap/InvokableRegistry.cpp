// The invokable registry.
#include "soap/InvokableRegistry.h"

#include "soap/SoapError.h"

namespace soap {

// Keeps what has been registered about SOAP interfaces: namespaces, action patterns, options and
// external names. An interface must be registered before its details, which entry() looks up by
// the address of its InterfaceInfo and not by name. Readers such as registration() and paramInfo()
// hand out copies, so their results stay usable once lock_ is released. The register calls also
// keep a count by kind, which callCount() reports.
const ParamDecl* MethodDecl::param(const QString& paramName) const {
    for (const ParamDecl& p : params)
        if (p.name == paramName) return &p;
    return nullptr;
}

// Names are compared exactly, case included, and the first match wins when a name occurs twice.
const MethodDecl* InterfaceInfo::method(const QString& methodName) const {
    for (const MethodDecl& m : methods)
        if (m.name == methodName) return &m;
    return nullptr;
}

// The store owns the object until the program ends. Since it holds pointers, growth of the vector
// does not move an InterfaceInfo, and the returned address can serve as its identity. Two calls
// with one name yield two distinct objects.
InterfaceInfo* newInterfaceInfo(const QString& name) {
    static std::mutex lock;
    static std::vector<std::unique_ptr<InterfaceInfo>> store;
    auto info = std::make_unique<InterfaceInfo>();
    info->name = name;
    std::lock_guard guard(lock);
    store.push_back(std::move(info));
    return store.back().get();
}

// Stores the address of info, which must therefore outlive its registration.
void InvokableClassRegistry::registerInterface(const InterfaceInfo& info, const QString& ns,
                                               const QString& wsdlEncoding, const QString& documentation,
                                               const QString& externalName) {
    if (info.name.isEmpty()) throw SoapError(QStringLiteral("RegisterInterface: interface without a name"));
    if (ns.isEmpty())
        throw SoapError(QStringLiteral("RegisterInterface: %1 without a namespace").arg(info.name));
    std::lock_guard guard(lock_);
    ++calls_[Interface];
    auto fresh = std::make_unique<InterfaceRegistration>();
    fresh->info = &info;
    fresh->ns = ns;
    fresh->wsdlEncoding = wsdlEncoding;
    fresh->documentation = documentation;
    fresh->externalName = externalName;
    for (auto& e : entries_) {
        // A match by address or by name replaces the whole registration in its old place. The
        // action pattern, invoke options and method details set earlier are gone and have to be
        // registered again; with a new InterfaceInfo of the same name, the old address is no
        // longer found.
        if (e->info == &info || e->info->name == info.name) {
            e = std::move(fresh);
            return;
        }
    }
    entries_.push_back(std::move(fresh));
}

// The caller must hold lock_, for the search and for as long as it uses the returned reference.
// The call argument serves the error text alone.
InterfaceRegistration& InvokableClassRegistry::entry(const InterfaceInfo& info, const char* call) {
    for (auto& e : entries_)
        if (e->info == &info) return *e;
    throw SoapError(QStringLiteral("%1: interface %2 is not registered").arg(QLatin1String(call), info.name));
}

void InvokableClassRegistry::registerDefaultSOAPAction(const InterfaceInfo& info,
                                                       const QString& actionPattern) {
    std::lock_guard guard(lock_);
    // Throws for an unknown interface before the counter below is reached, so a failed call is not
    // counted.
    entry(info, "RegisterDefaultSOAPAction").soapActionPattern = actionPattern;
    ++calls_[DefaultSOAPAction];
}

void InvokableClassRegistry::registerInvokeOptions(const InterfaceInfo& info, int options) {
    std::lock_guard guard(lock_);
    entry(info, "RegisterInvokeOptions").invokeOptions = options;
    ++calls_[InvokeOptions];
}

void InvokableClassRegistry::registerMethodInfo(const InterfaceInfo& info, const QString& method,
                                                const QString& externalName, const QString& options,
                                                int flags) {
    if (!info.method(method))
        throw SoapError(QStringLiteral("RegisterMethodInfo: %1 has no operation %2").arg(info.name, method));
    Options parsed = Options::parse(options);
    std::lock_guard guard(lock_);
    // Creates the method's record when there is none. A repeated call overwrites the fields set
    // here but leaves parameters registered earlier in place.
    MethodRegistration& m = entry(info, "RegisterMethodInfo").methods[method];
    m.externalName = externalName;
    m.optionsText = options;
    m.options = parsed;
    m.flags = flags;
    ++calls_[MethodInfo];
}

void InvokableClassRegistry::registerParamInfo(const InterfaceInfo& info, const QString& method,
                                               const QString& param, const QString& externalParam,
                                               const QString& options, int flags) {
    const MethodDecl* decl = info.method(method);
    if (!decl)
        throw SoapError(QStringLiteral("RegisterParamInfo: %1 has no operation %2").arg(info.name, method));
    Options parsed = Options::parse(options);
    std::lock_guard guard(lock_);
    InterfaceRegistration& e = entry(info, "RegisterParamInfo");
    MethodRegistration& m = e.methods[method];
    // The result can be described like a parameter, under the name it has at this moment. For
    // GetRate that is GetRateResult, unless registerMethodInfo() has already set a ReturnName
    // option; so that call has to come first when the result is renamed.
    QString resultName = m.options.contains(QStringLiteral("ReturnName"))
                             ? m.options.value(QStringLiteral("ReturnName"))
                             : method + QStringLiteral("Result");
    if (!decl->param(param) && param != resultName)
        throw SoapError(
            QStringLiteral("RegisterParamInfo: %1.%2 has no parameter %3").arg(info.name, method, param));
    ParamRegistration r{param, externalParam, options, parsed, flags};
    // A second registration of a parameter replaces the first and keeps its position, but still
    // adds to the count.
    for (ParamRegistration& existing : m.params) {
        if (existing.name == param) {
            existing = r;
            ++calls_[ParamInfo];
            return;
        }
    }
    m.params.push_back(r);
    ++calls_[ParamInfo];
}

// Follows the order of first registration, as a replaced entry keeps its place.
QList<const InterfaceInfo*> InvokableClassRegistry::interfaces() const {
    std::lock_guard guard(lock_);
    QList<const InterfaceInfo*> result;
    for (const auto& e : entries_)
        result.append(e->info);
    return result;
}

const InterfaceInfo* InvokableClassRegistry::find(const QString& name) const {
    std::lock_guard guard(lock_);
    for (const auto& e : entries_)
        if (e->info->name == name) return e->info;
    return nullptr;
}

// Returns a copy taken under the lock, so later registrations don't change what the caller holds.
InterfaceRegistration InvokableClassRegistry::registration(const InterfaceInfo& info) const {
    std::lock_guard guard(lock_);
    for (const auto& e : entries_)
        if (e->info == &info) return *e;
    throw SoapError(QStringLiteral("interface %1 is not registered").arg(info.name));
}

QString InvokableClassRegistry::soapAction(const InterfaceInfo& info, const QString& method) const {
    if (!info.method(method))
        throw SoapError(QStringLiteral("%1 has no operation %2").arg(info.name, method));
    // registration() does its own locking, so lock_ is not taken here.
    InterfaceRegistration r = registration(info);
    QString pattern = r.soapActionPattern;
    // With the pattern "urn:rates#%operationName%" and the method GetRate this gives
    // "urn:rates#GetRate". A pattern without the placeholder comes back unchanged, an empty one as
    // an empty string.
    return pattern.replace(QStringLiteral("%operationName%"), method);
}

// Does not throw for an interface or method that was never registered: it falls back to the method
// name plus "Result", the same default that registerParamInfo() accepts.
QString InvokableClassRegistry::returnName(const InterfaceInfo& info, const QString& method) const {
    std::lock_guard guard(lock_);
    for (const auto& e : entries_) {
        if (e->info != &info) continue;
        auto m = e->methods.find(method);
        if (m != e->methods.end() && m->second.options.contains(QStringLiteral("ReturnName")))
            return m->second.options.value(QStringLiteral("ReturnName"));
    }
    return method + QStringLiteral("Result");
}

// An unknown interface, method or parameter gives nullopt instead of an error, so a caller can
// treat having no registration as normal.
std::optional<ParamRegistration> InvokableClassRegistry::paramInfo(const InterfaceInfo& info,
                                                                   const QString& method,
                                                                   const QString& param) const {
    std::lock_guard guard(lock_);
    for (const auto& e : entries_) {
        if (e->info != &info) continue;
        auto m = e->methods.find(method);
        if (m == e->methods.end()) return std::nullopt;
        for (const ParamRegistration& p : m->second.params)
            if (p.name == param) return p;
    }
    return std::nullopt;
}

int InvokableClassRegistry::callCount(Call call) const {
    std::lock_guard guard(lock_);
    return calls_[call];
}

// The registry is built on the first call, which lets static initialisers in other source files
// register with it whatever order they run in.
InvokableClassRegistry& invokableRegistry() {
    static InvokableClassRegistry registry;
    return registry;
}

} // namespace soap
