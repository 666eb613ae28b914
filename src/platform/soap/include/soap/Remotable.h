// Data-contract objects. A Remotable is an object of a complex type: one value
// per member of its class, a specified flag per optional member. It owns every
// object held in its members and arrays (complex objects, decimals,
// date-times); destroying it destroys them. Assigning a member hands back the
// value it replaced, which the caller then owns.
#pragma once

#include "soap/TypeInfo.h"
#include "soap/XsDateTime.h"
#include "soap/XsDecimal.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <variant>
#include <vector>

namespace soap {

class Remotable;
struct Value;
using Items = std::vector<Value>;

struct EnumValue {
    int ordinal = 0;
};

// The value of a member, parameter, result or array item. Null (monostate) is
// an absent object or a nil element.
struct Value {
    using Storage = std::variant<std::monostate, QString, qint32, qint64, double, bool, EnumValue,
                                 std::unique_ptr<XsDecimal>, std::unique_ptr<XsDateTime>,
                                 std::unique_ptr<Remotable>, Items, QByteArray>;

    Value();
    Value(QString s);
    Value(const char* s);
    Value(qint32 i);
    Value(qint64 i);
    Value(double d);
    Value(bool b);
    Value(EnumValue e);
    Value(XsDecimal d);
    Value(XsDateTime t);
    Value(std::unique_ptr<Remotable> object);
    Value(Items items);
    Value(QByteArray bytes);
    Value(Value&&) noexcept;
    Value& operator=(Value&&) noexcept;
    ~Value();

    bool isNull() const { return std::holds_alternative<std::monostate>(data); }
    const QString* string() const { return std::get_if<QString>(&data); }
    const qint32* int32() const { return std::get_if<qint32>(&data); }
    const qint64* int64() const { return std::get_if<qint64>(&data); }
    const double* real() const { return std::get_if<double>(&data); }
    const bool* boolean() const { return std::get_if<bool>(&data); }
    const EnumValue* enumeration() const { return std::get_if<EnumValue>(&data); }
    const XsDecimal* decimal() const;
    const XsDateTime* dateTime() const;
    const Remotable* object() const;
    Remotable* object();
    const Items* items() const { return std::get_if<Items>(&data); }
    Items* items() { return std::get_if<Items>(&data); }
    const QByteArray* bytes() const { return std::get_if<QByteArray>(&data); }

    Storage data;
};

class Remotable {
public:
    explicit Remotable(const TypeInfo& cls);
    virtual ~Remotable();
    Remotable(const Remotable&) = delete;
    Remotable& operator=(const Remotable&) = delete;

    const TypeInfo& typeInfo() const { return *cls_; }
    const std::vector<MemberInfo>& members() const { return cls_->members(); }

    const Value& read(int index) const;
    const Value& read(const QString& name) const;
    // Stores the value, sets the specified flag and returns the replaced value.
    // Throws SoapError when the value does not fit the member's type.
    Value assign(int index, Value value);
    Value assign(const QString& name, Value value);
    bool isSpecified(int index) const;
    bool isSpecified(const QString& name) const;

    // Objects alive in the process; lets tests prove that destroying an
    // envelope destroys everything below it.
    static qint64 liveCount();

private:
    int indexOf(const QString& name) const;
    const TypeInfo* cls_;
    std::vector<Value> fields_;
    std::vector<bool> specified_;
};

// The value a member of the type holds in a new object: empty string, zero,
// false, first enumeration value, empty array; null for objects.
Value initialValue(const TypeInfo& type);
// Throws SoapError when value cannot be held by a member of the type.
void checkValue(const TypeInfo& type, const Value& value, const QString& where);

} // namespace soap
