// Sample values: placeholders that are valid for the schema of each type.
#include "soap/SampleValues.h"

namespace soap {

// Depth limits how far classes are nested, which ends the recursion for a class that contains
// itself. Simple kinds ignore it.
Value sampleValue(const TypeInfo& type, int depth) {
    switch (type.kind) {
    case TypeKind::String:
    case TypeKind::AnyType:
        return Value(QStringLiteral("?"));
    case TypeKind::Int:
        return Value(qint32(0));
    case TypeKind::Long:
        return Value(qint64(0));
    case TypeKind::Double:
        return Value(0.0);
    case TypeKind::Boolean:
        return Value(false);
    case TypeKind::Decimal:
        return Value(XsDecimal());
    case TypeKind::DateTime:
        return Value(XsDateTime());
    case TypeKind::Enumeration:
        return Value(EnumValue{0});
    case TypeKind::Stream:
        return Value(QByteArray("?"));
    case TypeKind::Array: {
        Items items;
        // One item shows the shape of the list. Class items need depth left, so at depth 0 such a
        // list is empty, while a list of strings still gets its "?".
        if (type.item->kind != TypeKind::Complex || depth > 0)
            items.push_back(sampleValue(*type.item, depth - 1));
        return Value(std::move(items));
    }
    case TypeKind::Complex:
        if (depth < 0) return Value();
        return Value(sampleObject(type, depth));
    }
    return Value();
}

std::unique_ptr<Remotable> sampleObject(const TypeInfo& cls, int depth) {
    auto object = std::make_unique<Remotable>(cls);
    const auto& ms = cls.members();
    for (int i = 0; i < int(ms.size()); ++i) {
        const TypeInfo& t = *ms[size_t(i)].type;
        // Skipped members stay null and unspecified. With depth 1 an object gets its class
        // members, built at depth 0, and those leave their own class members out.
        if (t.kind == TypeKind::Complex && depth <= 0) continue;
        object->assign(i, sampleValue(t, depth - 1));
    }
    return object;
}

// Follows the declared parameter order, so the result fits MessageWriter::request.
std::vector<Value> sampleArguments(const MethodDecl& method, int depth) {
    std::vector<Value> args;
    for (const ParamDecl& p : method.params)
        args.push_back(sampleValue(*p.type, depth));
    return args;
}

} // namespace soap
