// The contracts of the logistics services as data: the text files under
// contracts/ parsed into declared types (with their namespaces, members in
// wire order and flags, enumeration values) and the operations of each
// service. Type references are resolved, so the model is complete and checked
// before anything is registered.
#pragma once

#include "soap/TypeInfo.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

namespace services {

enum class DeclKind { Complex, Booking, Array, Enumeration, Envelope, Page, Stream };

struct ContractType;

// A primitive (type == nullptr) or a declared type.
struct TypeRef {
    soap::TypeKind primitive = soap::TypeKind::String;
    const ContractType* type = nullptr;

    soap::TypeKind kind() const;
    QString xmlName() const;
    QString xmlNamespace() const;
    bool isValueType() const; // int, long, double, boolean, decimal, dateTime, enumeration
};

struct ContractMember {
    QString name;
    TypeRef type;
    int flags = 0; // soap::Optional | soap::Nillable
};

struct ContractType {
    DeclKind kind = DeclKind::Complex;
    QString clrNamespace; // the CLR namespace; "arrays" and "message" for the two fixed ones
    QString xmlNamespace;
    QString name; // the XML name
    bool inferred = false;
    std::vector<ContractMember> members; // complex kinds, in wire order
    QStringList values;                  // enumerations, in ordinal order
    TypeRef item;                        // arrays: the item; envelopes: the carried type; pages: the item
    QString file;
    int line = 0;
    int index = 0; // declaration order over all files

    bool isComplex() const;
};

enum class Inferred { Nothing, Everything, Parameters, Result };

struct ContractParam {
    QString name;
    TypeRef type;
    bool nullable = false; // a value type the contract declares nillable
};

struct ContractOperation {
    QString name;
    std::vector<ContractParam> params;
    TypeRef result;
    Inferred inferred = Inferred::Nothing;
};

struct ContractService {
    QString name; // ICTe, ...
    QString unit; // WSCTe, ...
    QString guid;
    std::vector<ContractOperation> operations;
};

class ContractModel {
public:
    // Files as (name, text); service files are those that declare a service.
    // Throws soap::SoapError naming file and line on any fault.
    static ContractModel parse(const std::vector<std::pair<QString, QByteArray>>& files);
    // The contract files built into the library.
    static const ContractModel& embedded();
    static std::vector<std::pair<QString, QByteArray>> embeddedFiles();

    const std::vector<std::unique_ptr<ContractType>>& types() const { return types_; }
    const std::vector<ContractService>& services() const { return services_; }
    const ContractService* service(const QString& name) const;
    // The type of that XML name in that CLR namespace; nullptr when none.
    const ContractType* find(const QString& name, const QString& clrNamespace) const;
    // The types a service uses (reachable from its parameters and results), in declaration order.
    std::vector<const ContractType*> typesUsedBy(const ContractService& service) const;

private:
    std::vector<std::unique_ptr<ContractType>> types_;
    std::vector<ContractService> services_;
    QHash<QString, const ContractType*> byKey_; // clr namespace + '|' + name
};

} // namespace services
