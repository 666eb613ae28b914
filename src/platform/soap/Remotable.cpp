// Values and data-contract objects: initial values, type checks on assignment,
// ownership of what a member holds.
#include "soap/Remotable.h"

#include "soap/SoapError.h"

#include <atomic>

namespace soap {

namespace {
// Counts the Remotable objects now alive; atomic, so that objects made and destroyed on different
// threads are counted right.
std::atomic<qint64> live{0};
} // namespace

Value::Value() = default;
Value::Value(QString s)
    : data(std::move(s)) {}
// Without this overload a string literal would pick the bool constructor, because a pointer
// converts to bool more readily than to QString.
Value::Value(const char* s)
    : data(QString::fromUtf8(s)) {}
Value::Value(qint32 i)
    : data(i) {}
Value::Value(qint64 i)
    : data(i) {}
Value::Value(double d)
    : data(d) {}
Value::Value(bool b)
    : data(b) {}
Value::Value(EnumValue e)
    : data(e) {}
// Decimals, dateTimes and objects sit behind a unique_ptr, so a Value owns what it holds and can
// be moved but not copied.
Value::Value(XsDecimal d)
    : data(std::make_unique<XsDecimal>(std::move(d))) {}
Value::Value(XsDateTime t)
    : data(std::make_unique<XsDateTime>(t)) {}
Value::Value(std::unique_ptr<Remotable> object) {
    // A null pointer leaves the value as the default constructor makes it, so an absent object is
    // the same as no value.
    if (object) data = std::move(object);
}
Value::Value(Items items)
    : data(std::move(items)) {}
Value::Value(QByteArray bytes)
    : data(std::move(bytes)) {}
Value::Value(Value&&) noexcept = default;
Value& Value::operator=(Value&&) noexcept = default;
Value::~Value() = default;

// Gives null when the value holds another kind, which lets checkValue use the accessors as type
// tests. The pointer belongs to the value and ends with it.
const XsDecimal* Value::decimal() const {
    auto p = std::get_if<std::unique_ptr<XsDecimal>>(&data);
    return p ? p->get() : nullptr;
}

const XsDateTime* Value::dateTime() const {
    auto p = std::get_if<std::unique_ptr<XsDateTime>>(&data);
    return p ? p->get() : nullptr;
}

const Remotable* Value::object() const {
    auto p = std::get_if<std::unique_ptr<Remotable>>(&data);
    return p ? p->get() : nullptr;
}

Remotable* Value::object() {
    auto p = std::get_if<std::unique_ptr<Remotable>>(&data);
    return p ? p->get() : nullptr;
}

// Simple kinds start at zero, false or empty, and an enumeration at its first value. Decimals,
// dateTimes and objects start null; a required decimal left so is written as 0 by MessageWriter.
Value initialValue(const TypeInfo& type) {
    switch (type.kind) {
    case TypeKind::String:
    case TypeKind::AnyType:
        return Value(QString());
    case TypeKind::Int:
        return Value(qint32(0));
    case TypeKind::Long:
        return Value(qint64(0));
    case TypeKind::Double:
        return Value(0.0);
    case TypeKind::Boolean:
        return Value(false);
    case TypeKind::Enumeration:
        return Value(EnumValue{0});
    case TypeKind::Array:
        return Value(Items{});
    case TypeKind::Stream:
        return Value(QByteArray());
    case TypeKind::Decimal:
    case TypeKind::DateTime:
    case TypeKind::Complex:
        break;
    }
    return Value();
}

// Throws a SoapError when the value does not fit the declared type, naming the spot by the path in
// where. It does not convert: a 32-bit integer is refused where a long is declared.
void checkValue(const TypeInfo& type, const Value& value, const QString& where) {
    // Does not return, which is why the code after a failed test may use the pointer it has just
    // tested.
    auto fail = [&](const char* expected) {
        throw SoapError(
            QStringLiteral("%1: expected %2 for type %3").arg(where, QLatin1String(expected), type.name));
    };
    if (value.isNull()) {
        // Null is an absent object or a nil element; strings and numbers of
        // nullable members may be nil too, which the flags decide on writing.
        return;
    }
    switch (type.kind) {
    case TypeKind::String:
    case TypeKind::AnyType:
        if (!value.string()) fail("text");
        break;
    case TypeKind::Int:
        if (!value.int32()) fail("a 32-bit integer");
        break;
    case TypeKind::Long:
        if (!value.int64()) fail("a 64-bit integer");
        break;
    case TypeKind::Double:
        if (!value.real()) fail("a double");
        break;
    case TypeKind::Boolean:
        if (!value.boolean()) fail("a boolean");
        break;
    case TypeKind::Decimal:
        if (!value.decimal()) fail("a decimal");
        break;
    case TypeKind::DateTime:
        if (!value.dateTime()) fail("a dateTime");
        break;
    case TypeKind::Enumeration: {
        const EnumValue* e = value.enumeration();
        if (!e) fail("an enumeration value");
        // Ordinals index enumValues from 0, so with three values 0 to 2 pass and 3 is refused.
        if (e->ordinal < 0 || e->ordinal >= type.enumValues.size())
            throw SoapError(QStringLiteral("%1: ordinal %2 out of range for %3")
                                .arg(where)
                                .arg(e->ordinal)
                                .arg(type.name));
        break;
    }
    case TypeKind::Stream:
        if (!value.bytes()) fail("bytes");
        break;
    case TypeKind::Array: {
        const Items* items = value.items();
        if (!items) fail("a list of items");
        // Items are checked one by one under a path such as Order.Lines[], which tells the member
        // but not the position. Null items pass.
        for (const Value& item : *items)
            checkValue(*type.item, item, where + QStringLiteral("[]"));
        break;
    }
    case TypeKind::Complex: {
        const Remotable* object = value.object();
        if (!object) fail("an object");
        // An object of a derived class is accepted. Its members are not visited again, since
        // assign checked them when they were set.
        if (!object->typeInfo().derivesFrom(type))
            throw SoapError(QStringLiteral("%1: an object of %2 cannot be held where %3 is declared")
                                .arg(where, object->typeInfo().name, type.name));
        break;
    }
    }
}

// The fields follow cls.members() position by position, and so do the specified flags. The
// descriptor is kept by address and must outlive the object.
Remotable::Remotable(const TypeInfo& cls)
    : cls_(&cls) {
    if (cls.kind != TypeKind::Complex)
        throw SoapError(QStringLiteral("%1 is not a complex type").arg(cls.name));
    const auto& ms = cls.members();
    fields_.reserve(ms.size());
    for (const MemberInfo& m : ms)
        fields_.push_back(initialValue(*m.type));
    specified_.assign(ms.size(), false);
    // Counted last, because a constructor that throws gets no destructor call to take the count
    // back.
    ++live;
}

Remotable::~Remotable() {
    --live;
}

qint64 Remotable::liveCount() {
    return live.load();
}

// Turns the -1 of memberIndex into an error, so the overloads by name do not reach the fields with
// a bad index.
int Remotable::indexOf(const QString& name) const {
    int i = cls_->memberIndex(name);
    if (i < 0) throw SoapError(QStringLiteral("%1 has no member %2").arg(cls_->name, name));
    return i;
}

// An index outside the member list throws std::out_of_range through at().
const Value& Remotable::read(int index) const {
    return fields_.at(size_t(index));
}
const Value& Remotable::read(const QString& name) const {
    return read(indexOf(name));
}

// Returns the value the member held before, so an object in it is not destroyed here but passes to
// the caller, who may keep it or let it go.
Value Remotable::assign(int index, Value value) {
    const MemberInfo& m = members().at(size_t(index));
    // Checked before anything is touched: on failure the member keeps its old value, and the value
    // passed in is destroyed during unwinding.
    checkValue(*m.type, value, cls_->name + QLatin1Char('.') + m.name);
    Value previous = std::move(fields_[size_t(index)]);
    fields_[size_t(index)] = std::move(value);
    // Set for a null value as well, so an optional nillable member assigned null is written as
    // nil, while one left alone is omitted.
    specified_[size_t(index)] = true;
    return previous;
}

Value Remotable::assign(const QString& name, Value value) {
    return assign(indexOf(name), std::move(value));
}

bool Remotable::isSpecified(int index) const {
    return specified_.at(size_t(index));
}
bool Remotable::isSpecified(const QString& name) const {
    return isSpecified(indexOf(name));
}

} // namespace soap
