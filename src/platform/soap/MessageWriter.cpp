// Writing messages on QXmlStreamWriter. Each element declares its namespace
// as the default one when it differs from its parent's, as WCF peers do.
#include "soap/MessageWriter.h"

#include "soap/Namespaces.h"
#include "soap/SoapError.h"

#include <QHash>
#include <QXmlStreamWriter>
#include <cmath>

namespace soap {

namespace {

QString doubleText(double d)
{
    if (std::isnan(d)) return QStringLiteral("NaN");
    if (std::isinf(d)) return d > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    return QString::number(d, 'g', 17);
}

class Out {
public:
    Out(QByteArray* buffer, const RemotableTypeRegistry& types)
        : w_(buffer)
        , types_(types)
        , xsi_(schemaInstanceNamespace())
    {
        w_.writeStartDocument();
    }

    void start(const QString& name, const QString& ns)
    {
        w_.writeStartElement(name);
        if (ns != defaults_.value(defaults_.size() - 1)) w_.writeDefaultNamespace(ns);
        defaults_.append(ns);
    }

    void end()
    {
        defaults_.removeLast();
        w_.writeEndElement();
    }

    QXmlStreamWriter& xml() { return w_; }

    QString nsOf(const TypeInfo& type)
    {
        auto it = ns_.constFind(&type);
        if (it != ns_.constEnd()) return *it;
        QString ns = types_.xmlType(type).ns;
        ns_.insert(&type, ns);
        return ns;
    }

    void value(const QString& name, const QString& ns, const TypeInfo& type, const Value& v, bool nillable,
               const QString& itemName)
    {
        if (v.isNull()) {
            if (nillable) {
                start(name, ns);
                w_.writeAttribute(xsi_, QStringLiteral("nil"), QStringLiteral("true"));
                end();
                return;
            }
            // A required member without a value still goes on the wire with the
            // value the peer's defaults give it.
            start(name, ns);
            switch (type.kind) {
            case TypeKind::DateTime:
                w_.writeCharacters(XsDateTime().toString());
                break;
            case TypeKind::Decimal:
                w_.writeCharacters(QStringLiteral("0"));
                break;
            case TypeKind::String:
            case TypeKind::AnyType:
            case TypeKind::Array:
                break;
            default:
                throw SoapError(QStringLiteral("%1 has no value and may not be nil").arg(name));
            }
            end();
            return;
        }
        start(name, ns);
        switch (type.kind) {
        case TypeKind::String:
        case TypeKind::AnyType:
            w_.writeCharacters(*v.string());
            break;
        case TypeKind::Int:
            w_.writeCharacters(QString::number(*v.int32()));
            break;
        case TypeKind::Long:
            w_.writeCharacters(QString::number(*v.int64()));
            break;
        case TypeKind::Double:
            w_.writeCharacters(doubleText(*v.real()));
            break;
        case TypeKind::Boolean:
            w_.writeCharacters(*v.boolean() ? QStringLiteral("true") : QStringLiteral("false"));
            break;
        case TypeKind::Decimal:
            w_.writeCharacters(v.decimal()->toString());
            break;
        case TypeKind::DateTime:
            w_.writeCharacters(v.dateTime()->toString());
            break;
        case TypeKind::Enumeration:
            w_.writeCharacters(type.enumValues.at(v.enumeration()->ordinal));
            break;
        case TypeKind::Stream:
            w_.writeCharacters(QString::fromLatin1(v.bytes()->toBase64()));
            break;
        case TypeKind::Array: {
            const QString arrayNs = nsOf(type);
            const QString item = itemName.isEmpty() ? types_.xmlType(*type.item).name : itemName;
            const bool itemNillable = type.item->kind == TypeKind::Complex || type.item->kind == TypeKind::String ||
                                      type.item->kind == TypeKind::AnyType;
            for (const Value& i : *v.items()) value(item, arrayNs, *type.item, i, itemNillable, {});
            break;
        }
        case TypeKind::Complex:
            members(*v.object());
            break;
        }
        end();
    }

    void members(const Remotable& object)
    {
        const TypeInfo& layout = object.typeInfo().layout();
        const QString ns = nsOf(layout);
        const auto& ms = layout.members();
        for (int i = 0; i < int(ms.size()); ++i) {
            const MemberInfo& m = ms[size_t(i)];
            if (m.optional() && !object.isSpecified(i)) continue;
            const Value& v = object.read(i);
            // An optional member that may not be nil has nothing to say without a value.
            if (v.isNull() && m.optional() && !m.nillable()) continue;
            QString itemName;
            if (m.type->kind == TypeKind::Array) itemName = types_.arrayItemName(layout, m.name);
            value(m.name, ns, *m.type, v, m.nillable(), itemName);
        }
    }

    void startEnvelope()
    {
        w_.writeNamespace(envelopeNamespace(), QStringLiteral("s"));
        w_.writeNamespace(xsi_, QStringLiteral("i"));
        w_.writeStartElement(envelopeNamespace(), QStringLiteral("Envelope"));
        defaults_.append(QString());
        w_.writeStartElement(envelopeNamespace(), QStringLiteral("Body"));
        defaults_.append(QString());
    }

    void finish()
    {
        while (!defaults_.isEmpty()) end();
        w_.writeEndDocument();
    }

private:
    QXmlStreamWriter w_;
    const RemotableTypeRegistry& types_;
    const QString xsi_;
    QStringList defaults_;
    QHash<const TypeInfo*, QString> ns_;
};

const MethodDecl& methodOf(const InterfaceInfo& info, const QString& method)
{
    const MethodDecl* decl = info.method(method);
    if (!decl) throw SoapError(QStringLiteral("%1 has no operation %2").arg(info.name, method));
    return *decl;
}

} // namespace

MessageWriter::MessageWriter(const RemotableTypeRegistry& types, const InvokableClassRegistry& invokables)
    : types_(types)
    , invokables_(invokables) {}

QByteArray MessageWriter::request(const InterfaceInfo& info, const QString& method,
                                  const std::vector<Value>& args) const
{
    const MethodDecl& decl = methodOf(info, method);
    if (args.size() != decl.params.size())
        throw SoapError(QStringLiteral("%1.%2 takes %3 arguments, %4 given")
                            .arg(info.name, method).arg(decl.params.size()).arg(args.size()));
    const QString ns = invokables_.registration(info).ns;
    QByteArray buffer;
    Out out(&buffer, types_);
    out.startEnvelope();
    out.start(method, ns);
    for (size_t i = 0; i < args.size(); ++i) {
        const ParamDecl& p = decl.params[i];
        checkValue(*p.type, args[i], info.name + QLatin1Char('.') + method + QLatin1Char('.') + p.name);
        auto reg = invokables_.paramInfo(info, method, p.name);
        bool nillable = reg && (reg->flags & Nillable);
        QString itemName = reg ? reg->options.value(QStringLiteral("ArrayItemName")) : QString();
        out.value(p.name, ns, *p.type, args[i], nillable, itemName);
    }
    out.finish();
    return buffer;
}

QByteArray MessageWriter::response(const InterfaceInfo& info, const QString& method, const Value& result) const
{
    const MethodDecl& decl = methodOf(info, method);
    checkValue(*decl.result, result, info.name + QLatin1Char('.') + method);
    const QString ns = invokables_.registration(info).ns;
    const QString resultName = invokables_.returnName(info, method);
    auto reg = invokables_.paramInfo(info, method, resultName);
    QByteArray buffer;
    Out out(&buffer, types_);
    out.startEnvelope();
    out.start(method + QStringLiteral("Response"), ns);
    out.value(resultName, ns, *decl.result, result, reg && (reg->flags & Nillable), {});
    out.finish();
    return buffer;
}

QByteArray MessageWriter::document(const Remotable& object) const
{
    QualifiedName q = types_.xmlType(object.typeInfo());
    QByteArray buffer;
    Out out(&buffer, types_);
    out.xml().writeNamespace(schemaInstanceNamespace(), QStringLiteral("i"));
    out.start(q.name, q.ns);
    out.members(object);
    out.finish();
    return buffer;
}

} // namespace soap
