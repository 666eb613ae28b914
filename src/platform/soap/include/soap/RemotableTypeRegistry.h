// The remotable type registry: which class or type stands for which XML type
// (namespace and name), and the item element names of array members. An XML
// type may be registered by several services, each with its own class;
// reading takes the class from the declared type, so that is not an error.
#pragma once

#include "soap/TypeInfo.h"

#include <QHash>
#include <QList>
#include <QString>
#include <mutex>
#include <optional>

namespace soap {

enum class MultiRefOption { ocDefault, ocMultiRef, ocNoMultiRef };

struct TypeRegistration {
    const TypeInfo* type = nullptr;
    QString ns;
    QString typeName;
    QString xmlName; // the effective XML name: the given one, or the type name
    bool isClass = false;
    bool scalar = false;
    MultiRefOption multiRef = MultiRefOption::ocDefault;
};

struct QualifiedName {
    QString ns;
    QString name;
    friend bool operator==(const QualifiedName&, const QualifiedName&) = default;
};

class RemotableTypeRegistry {
public:
    enum Call { XSClass, XSInfo, ExternalPropName };

    // xmlName empty means the XML name equals the class or type name.
    void registerXSClass(const TypeInfo& cls, const QString& ns, const QString& className,
                         const QString& xmlName = {}, bool scalar = false,
                         MultiRefOption multiRef = MultiRefOption::ocDefault);
    void registerXSInfo(const TypeInfo& info, const QString& ns, const QString& typeName,
                        const QString& xmlName = {});
    // options must hold ArrayItemName; the member must be an array member of cls.
    void registerExternalPropName(const TypeInfo& cls, const QString& member, const QString& options);

    std::optional<TypeRegistration> registration(const TypeInfo& type) const;
    // The XML type of any type: XSD primitives, or what was registered; throws when unregistered.
    QualifiedName xmlType(const TypeInfo& type) const;
    // Every class or type registered for the XML type, in registration order.
    QList<const TypeInfo*> typesFor(const QString& ns, const QString& xmlName) const;
    // The element name of the items of an array member: as registered, else the item's XML name.
    QString arrayItemName(const TypeInfo& cls, const QString& member) const;
    // Distinct XML types registered (namespace and name).
    QList<QualifiedName> xmlTypes() const;
    int callCount(Call call) const;

private:
    void add(TypeRegistration r, Call call);
    mutable std::recursive_mutex lock_;
    QHash<const TypeInfo*, TypeRegistration> byType_;
    QHash<QString, QList<const TypeInfo*>> byXmlName_; // key: ns + '|' + name
    QList<QualifiedName> order_;
    QHash<QString, QString> itemNames_; // key: class pointer + member
    int calls_[3] = {0, 0, 0};
};

// The process-wide registry shared by the host and the module.
RemotableTypeRegistry& remotableTypeRegistry();

} // namespace soap
