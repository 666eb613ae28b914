// Writing messages on QXmlStreamWriter. The operation (or document) element
// sets the default namespace; the namespace of an object's members is
// declared once, with a prefix, on the element that holds them, as WCF does.
#include "soap/MessageWriter.h"

#include "soap/Namespaces.h"
#include "soap/SoapError.h"

#include <QHash>
#include <QXmlStreamWriter>
#include <cmath>

namespace soap {

namespace {

// XML Schema spells the special doubles NaN, INF and -INF, which is not how QString::number prints
// them, so they are handled before it. Seventeen significant digits let a double read back as the
// same value; 0.1 goes out as 0.10000000000000001.
QString doubleText(double d) {
    if (std::isnan(d)) return QStringLiteral("NaN");
    if (std::isinf(d)) return d > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    return QString::number(d, 'g', 17);
}

// Builds one message, then is dropped. Elements opened by start and startDefault push an entry on
// scopes_, and end pops it, so the stack mirrors the open elements; an element opened directly
// through xml() would break that match.
class Out {
public:
    // Text is collected in a QString and encoded once at the end: much cheaper
    // than encoding every small write into a device.
    Out(QString* buffer, const RemotableTypeRegistry& types, bool indented)
        : w_(buffer)
        , types_(types)
        , xsi_(schemaInstanceNamespace()) {
        w_.setAutoFormatting(indented);
        w_.writeStartDocument();
    }

    static QByteArray encoded(const QString& text) {
        // A QString target gets no encoding in its declaration; the bytes are UTF-8.
        QByteArray bytes = text.toUtf8();
        const qsizetype declarationEnd = bytes.indexOf("?>");
        // The search stops at the end of the declaration, so the word "encoding" in the message
        // body does not count. A declaration holding only version="1.0" gains encoding="UTF-8"
        // right after it.
        if (bytes.startsWith("<?xml") && declarationEnd > 0 &&
            !bytes.left(declarationEnd).contains("encoding"))
            bytes.insert(declarationEnd, " encoding=\"UTF-8\"");
        return bytes;
    }

    // Elements are written namespace-qualified; the writer picks the prefix
    // (or the default namespace) in scope for each.
    void start(const QString& name, const QString& ns) {
        w_.writeStartElement(ns, name);
        scopes_.emplace_back();
    }

    void end() {
        scopes_.pop_back();
        w_.writeEndElement();
    }

    // Declares, on the element just started, a prefix for the namespace its
    // children use, unless one is in scope: each namespace is declared once
    // per subtree instead of on every child.
    void childrenIn(const QString& ns) {
        if (ns == default_) return;
        // Outer elements are searched as well. A scope goes away with its element, so a
        // declaration made inside a finished sibling is not found and the namespace is declared
        // again.
        for (const QStringList& scope : scopes_)
            if (scope.contains(ns)) return;
        auto it = prefixes_.constFind(ns);
        // The prefix is remembered for the whole message, so a namespace declared again in a later
        // subtree gets the same one. The first namespace is given a, the second b.
        if (it == prefixes_.constEnd()) it = prefixes_.insert(ns, prefixName(prefixes_.size()));
        // The declaration joins the start tag that is still open, so childrenIn has to run before
        // any text or child of that element is written.
        w_.writeNamespace(ns, *it);
        scopes_.back().append(ns);
    }

    // An element whose namespace becomes the default one below it.
    void startDefault(const QString& name, const QString& ns) {
        // The name is written without a namespace and the default declaration then added to the
        // same tag, which puts the element itself in ns too. Since end does not restore default_,
        // calls must not be nested.
        w_.writeStartElement(name);
        w_.writeDefaultNamespace(ns);
        default_ = ns;
        scopes_.emplace_back();
    }

    QXmlStreamWriter& xml() { return w_; }

    // Caches by descriptor address, which spares a locked registry lookup for each object and
    // array of a large message. An unregistered type makes xmlType throw.
    QString nsOf(const TypeInfo& type) {
        auto it = ns_.constFind(&type);
        if (it != ns_.constEnd()) return *it;
        QString ns = types_.xmlType(type).ns;
        ns_.insert(&type, ns);
        return ns;
    }

    // Writes one element and, for arrays and classes, everything below it by recursion. The
    // declared type picks the accessor and the pointer it returns is used unchecked, so the value
    // must have passed checkValue: request and response call it, and Remotable::assign does so for
    // members.
    void value(const QString& name, const QString& ns, const TypeInfo& type, const Value& v, bool nillable,
               const QString& itemName) {
        if (v.isNull()) {
            if (nillable) {
                start(name, ns);
                // The attribute takes the prefix i, which startEnvelope or document has declared
                // on the root element.
                w_.writeAttribute(xsi_, QStringLiteral("nil"), QStringLiteral("true"));
                end();
                return;
            }
            // A required member without a value still goes on the wire with the
            // value the peer's defaults give it.
            start(name, ns);
            // Text, anyType and arrays become an empty element, a decimal becomes 0 and a dateTime
            // the text of a default XsDateTime. For other kinds, such as an object or an int, the
            // call fails and the half-written buffer is lost with the exception.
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
            // The wire carries the name, not the number: with the values Red and Green, ordinal 1
            // writes Green. checkValue has already refused ordinals outside the list.
            w_.writeCharacters(type.enumValues.at(v.enumeration()->ordinal));
            break;
        case TypeKind::Stream:
            w_.writeCharacters(QString::fromLatin1(v.bytes()->toBase64()));
            break;
        case TypeKind::Array: {
            // Item elements belong to the namespace of the array type, even when the item class is
            // registered in another one; the members of such an item then get their own
            // declaration.
            const QString arrayNs = nsOf(type);
            childrenIn(arrayNs);
            const QString item = itemName.isEmpty() ? types_.xmlType(*type.item).name : itemName;
            // WsdlEmitter marks items nillable by the same three kinds, so the two places have to
            // change together.
            const bool itemNillable = type.item->kind == TypeKind::Complex ||
                                      type.item->kind == TypeKind::String ||
                                      type.item->kind == TypeKind::AnyType;
            // No item name is handed down, so in an array of arrays the inner items are named
            // after their type.
            for (const Value& i : *v.items())
                value(item, arrayNs, *type.item, i, itemNillable, {});
            break;
        }
        case TypeKind::Complex:
            // The object may be of a class derived from the declared one, so its own descriptor is
            // asked. Its layout is the class that declares the members, and that class gives them
            // their namespace.
            childrenIn(nsOf(v.object()->typeInfo().layout()));
            members(*v.object());
            break;
        }
        end();
    }

    // Members go out in the order of the layout, the same order WsdlEmitter lists them in the
    // sequence of the type.
    void members(const Remotable& object) {
        const TypeInfo& layout = object.typeInfo().layout();
        const QString ns = nsOf(layout);
        const auto& ms = layout.members();
        for (int i = 0; i < int(ms.size()); ++i) {
            const MemberInfo& m = ms[size_t(i)];
            // An optional member that was not assigned is left out. A required one is written
            // regardless: an untouched int goes out as its initial 0.
            if (m.optional() && !object.isSpecified(i)) continue;
            const Value& v = object.read(i);
            // An optional member that may not be nil has nothing to say without a value.
            if (v.isNull() && m.optional() && !m.nillable()) continue;
            QString itemName;
            // Asked only for arrays, because arrayItemName follows the item type, which other
            // kinds have no use for.
            if (m.type->kind == TypeKind::Array) itemName = types_.arrayItemName(layout, m.name);
            value(m.name, ns, *m.type, v, m.nillable(), itemName);
        }
    }

    void startEnvelope() {
        // Declarations made before any element is open attach to the next one started, here the
        // Envelope.
        w_.writeNamespace(envelopeNamespace(), QStringLiteral("s"));
        w_.writeNamespace(xsi_, QStringLiteral("i"));
        start(QStringLiteral("Envelope"), envelopeNamespace());
        start(QStringLiteral("Body"), envelopeNamespace());
    }

    void finish() {
        // Closing through end keeps scopes_ and the writer in step, so callers need not know how
        // many elements they left open.
        while (!scopes_.empty())
            end();
        w_.writeEndDocument();
    }

private:
    QXmlStreamWriter w_;
    const RemotableTypeRegistry& types_;
    const QString xsi_;
    // Counts as spreadsheet columns do: 0 is a, 25 is z, 26 is aa. For 26 the first round puts
    // down a and leaves 26 / 26 - 1 = 0, the second puts another a in front and leaves -1, which
    // ends the loop.
    static QString prefixName(qsizetype n) {
        QString p;
        do {
            p.prepend(QLatin1Char(char('a' + n % 26)));
            n = n / 26 - 1;
        } while (n >= 0);
        return p;
    }

    // Empty until startDefault runs; childrenIn compares with it to avoid a prefix for a namespace
    // that needs none.
    QString default_;
    std::vector<QStringList> scopes_; // namespaces declared on each open element
    QHash<QString, QString> prefixes_;
    QHash<const TypeInfo*, QString> ns_;
};

// Turns an unknown operation into a SoapError. The result refers into info, so it is valid only as
// long as info is.
const MethodDecl& methodOf(const InterfaceInfo& info, const QString& method) {
    const MethodDecl* decl = info.method(method);
    if (!decl) throw SoapError(QStringLiteral("%1 has no operation %2").arg(info.name, method));
    return *decl;
}

} // namespace

MessageWriter::MessageWriter(const RemotableTypeRegistry& types, const InvokableClassRegistry& invokables)
    : types_(types)
    , invokables_(invokables) {}

QByteArray MessageWriter::request(const InterfaceInfo& info, const QString& method,
                                  const std::vector<Value>& args) const {
    const MethodDecl& decl = methodOf(info, method);
    // The loop below uses one index for both lists, so the counts have to agree first.
    if (args.size() != decl.params.size())
        throw SoapError(QStringLiteral("%1.%2 takes %3 arguments, %4 given")
                            .arg(info.name, method)
                            .arg(decl.params.size())
                            .arg(args.size()));
    const QString ns = invokables_.registration(info).ns;
    QString buffer;
    Out out(&buffer, types_, indented_);
    out.startEnvelope();
    out.startDefault(method, ns);
    for (size_t i = 0; i < args.size(); ++i) {
        const ParamDecl& p = decl.params[i];
        // The path names the faulty argument, as in IShop.Buy.item. A failure here abandons the
        // message begun in buffer.
        checkValue(*p.type, args[i], info.name + QLatin1Char('.') + method + QLatin1Char('.') + p.name);
        auto reg = invokables_.paramInfo(info, method, p.name);
        // Without a registration a parameter is not nillable, so a null string goes out as an
        // empty element instead of a nil one.
        bool nillable = reg && (reg->flags & Nillable);
        QString itemName = reg ? reg->options.value(QStringLiteral("ArrayItemName")) : QString();
        out.value(p.name, ns, *p.type, args[i], nillable, itemName);
    }
    out.finish();
    return Out::encoded(buffer);
}

QByteArray MessageWriter::response(const InterfaceInfo& info, const QString& method,
                                   const Value& result) const {
    const MethodDecl& decl = methodOf(info, method);
    checkValue(*decl.result, result, info.name + QLatin1Char('.') + method);
    const QString ns = invokables_.registration(info).ns;
    const QString resultName = invokables_.returnName(info, method);
    auto reg = invokables_.paramInfo(info, method, resultName);
    QString buffer;
    Out out(&buffer, types_, indented_);
    out.startEnvelope();
    out.startDefault(method + QStringLiteral("Response"), ns);
    // No item name is passed, so the items of an array result are named after their type.
    out.value(resultName, ns, *decl.result, result, reg && (reg->flags & Nillable), {});
    out.finish();
    return Out::encoded(buffer);
}

QByteArray MessageWriter::document(const Remotable& object) const {
    QualifiedName q = types_.xmlType(object.typeInfo());
    QString buffer;
    Out out(&buffer, types_, indented_);
    // The root element has no envelope around it to declare i, which nil members need.
    out.xml().writeNamespace(schemaInstanceNamespace(), QStringLiteral("i"));
    out.startDefault(q.name, q.ns);
    // A class without members of its own takes them from a base that may be registered in another
    // namespace, so the root's default namespace may not fit them.
    out.childrenIn(types_.xmlType(object.typeInfo().layout()).ns);
    out.members(object);
    out.finish();
    return Out::encoded(buffer);
}

} // namespace soap
