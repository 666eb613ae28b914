// Invokable interfaces: the type information of a service interface (its
// operations in declaration order with their parameters and result types) and
// the invokable registry, which records under which namespace an interface is
// invokable, its SOAP action pattern, invoke options and, per operation and
// parameter, the options text and flags that decide how they are written.
#pragma once

#include "soap/Options.h"
#include "soap/TypeInfo.h"

#include <QList>
#include <QString>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace soap {

struct ParamDecl {
    QString name;
    const TypeInfo* type = nullptr;
    bool nullable = false; // a value-typed parameter the contract declares nillable
};

struct MethodDecl {
    QString name;
    std::vector<ParamDecl> params;
    const TypeInfo* result = nullptr;
    const ParamDecl* param(const QString& paramName) const;
};

struct InterfaceInfo {
    QString name; // ICTe, IMDFe, ...
    QString guid;
    QString unit; // the unit that declares it
    std::vector<MethodDecl> methods;
    const MethodDecl* method(const QString& methodName) const;
};

// Runtime-owned interface information; lives until the process ends.
InterfaceInfo* newInterfaceInfo(const QString& name);

enum InvokeOption { ioDefault = 0, ioDocument = 1, ioLiteral = 2, ioHasDefaultSOAPAction = 4 };

struct ParamRegistration {
    QString name;
    QString externalName;
    QString optionsText;
    Options options;
    int flags = 0;
};

struct MethodRegistration {
    QString externalName;
    QString optionsText;
    Options options;
    int flags = 0;
    std::vector<ParamRegistration> params; // in registration order
};

struct InterfaceRegistration {
    const InterfaceInfo* info = nullptr;
    QString ns;
    QString wsdlEncoding;
    QString documentation;
    QString externalName;
    QString soapActionPattern;
    int invokeOptions = ioDefault;
    std::map<QString, MethodRegistration> methods;
};

class InvokableClassRegistry {
public:
    enum Call { Interface, DefaultSOAPAction, InvokeOptions, MethodInfo, ParamInfo };

    // Registering an interface of a name already registered replaces it, so a
    // module loaded a second time starts from a clean entry.
    void registerInterface(const InterfaceInfo& info, const QString& ns, const QString& wsdlEncoding,
                           const QString& documentation = {}, const QString& externalName = {});
    void registerDefaultSOAPAction(const InterfaceInfo& info, const QString& actionPattern);
    void registerInvokeOptions(const InterfaceInfo& info, int options);
    void registerMethodInfo(const InterfaceInfo& info, const QString& method, const QString& externalName,
                            const QString& options, int flags);
    void registerParamInfo(const InterfaceInfo& info, const QString& method, const QString& param,
                           const QString& externalParam, const QString& options, int flags);

    QList<const InterfaceInfo*> interfaces() const; // in registration order
    const InterfaceInfo* find(const QString& name) const;
    InterfaceRegistration registration(const InterfaceInfo& info) const; // throws when unregistered
    QString soapAction(const InterfaceInfo& info, const QString& method) const;
    // The element name of the result: ReturnName of the method options, else method + "Result".
    QString returnName(const InterfaceInfo& info, const QString& method) const;
    // The registration of a parameter (or of the result element); nullptr-like empty optional when none.
    std::optional<ParamRegistration> paramInfo(const InterfaceInfo& info, const QString& method,
                                               const QString& param) const;
    int callCount(Call call) const;

private:
    InterfaceRegistration& entry(const InterfaceInfo& info, const char* call);
    mutable std::recursive_mutex lock_;
    std::vector<std::unique_ptr<InterfaceRegistration>> entries_;
    int calls_[5] = {0, 0, 0, 0, 0};
};

// The process-wide registry shared by the host and the module.
InvokableClassRegistry& invokableRegistry();

} // namespace soap
