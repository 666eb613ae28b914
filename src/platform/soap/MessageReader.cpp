// Reading messages with QXmlStreamReader, element by element.
#include "soap/MessageReader.h"

#include "soap/Namespaces.h"
#include "soap/SoapError.h"

#include <QXmlStreamReader>
#include <algorithm>
#include <limits>

namespace soap {

namespace {

// Decodes SOAP messages and plain XML documents into Value objects, guided by the declared types.
// response() and request() let In step into the envelope's body, check the wrapper element's name
// and hand its children to value(), which calls itself for arrays and complex types; document()
// does the same from the root element. The reader moves forward only, so whoever is given an
// element must consume it up to its end tag before the next one is asked for. Errors leave as
// SoapError.
class In {
public:
    explicit In(const QByteArray& xml)
        : r_(xml)
        , xsi_(schemaInstanceNamespace()) {}

    QXmlStreamReader& xml() { return r_; }

    [[noreturn]] void fail(const QString& why) {
        throw SoapError(QStringLiteral("%1 (line %2)").arg(why).arg(r_.lineNumber()));
    }

    // QXmlStreamReader records an error and goes on answering as if the input had ended. Without
    // this check after a read, broken XML would look like an element with no more children.
    void check() {
        if (r_.hasError()) fail(QStringLiteral("malformed XML: ") + r_.errorString());
    }

    // Returns false at the end tag of the current element. The previous child must have been read
    // or skipped completely, or the search would go down into that child.
    bool nextChild() {
        bool found = r_.readNextStartElement();
        check();
        return found;
    }

    QString text() {
        // An element nested in what should be plain text is raised as an error, which check() then
        // turns into an exception.
        QString t = r_.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        check();
        return t;
    }

    // Reads the current element as the given type and leaves the reader on its end tag.
    Value value(const TypeInfo& type) {
        // Copied now, because the reader's name changes as it moves on and error messages still
        // need this one.
        const QString element = r_.name().toString();
        QStringView nil = r_.attributes().value(xsi_, QStringLiteral("nil"));
        // Handled before the type is looked at, so a nil element of any kind gives a null Value.
        if (nil == QLatin1String("true") || nil == QLatin1String("1")) {
            r_.skipCurrentElement();
            check();
            return Value();
        }
        auto bad = [&](const QString& t) {
            fail(QStringLiteral("invalid %1 in element %2: \"%3\"").arg(type.name, element, t));
        };
        switch (type.kind) {
        case TypeKind::String:
            return Value(text());
        case TypeKind::AnyType: {
            // Gathers the text of nested elements as well and drops their tags: <a>x<b>y</b></a>
            // gives "xy".
            QString t = r_.readElementText(QXmlStreamReader::IncludeChildElements);
            check();
            return Value(t);
        }
        case TypeKind::Int: {
            QString t = text();
            bool ok = false;
            // Text outside the 32-bit range fails as well: 2147483648 is reported as invalid, not
            // wrapped round.
            qint32 v = t.trimmed().toInt(&ok);
            if (!ok) bad(t);
            return Value(v);
        }
        case TypeKind::Long: {
            QString t = text();
            bool ok = false;
            qint64 v = t.trimmed().toLongLong(&ok);
            if (!ok) bad(t);
            return Value(v);
        }
        case TypeKind::Double: {
            QString t = text().trimmed();
            // The schema spellings of the special values are matched by hand before the ordinary
            // number parse.
            if (t == QLatin1String("INF")) return Value(std::numeric_limits<double>::infinity());
            if (t == QLatin1String("-INF")) return Value(-std::numeric_limits<double>::infinity());
            if (t == QLatin1String("NaN")) return Value(std::numeric_limits<double>::quiet_NaN());
            bool ok = false;
            double v = t.toDouble(&ok);
            if (!ok) bad(t);
            return Value(v);
        }
        case TypeKind::Boolean: {
            QString t = text().trimmed();
            if (t == QLatin1String("true") || t == QLatin1String("1")) return Value(true);
            if (t == QLatin1String("false") || t == QLatin1String("0")) return Value(false);
            bad(t);
            // Not reached, as bad() throws; the lambda just isn't marked as never returning.
            return Value();
        }
        case TypeKind::Decimal: {
            QString t = text();
            auto d = XsDecimal::parse(t);
            if (!d) bad(t);
            return Value(*d);
        }
        case TypeKind::DateTime: {
            QString t = text();
            auto d = XsDateTime::parse(t);
            if (!d) bad(t);
            return Value(*d);
        }
        case TypeKind::Enumeration: {
            QString t = text().trimmed();
            int ordinal = type.enumOrdinal(t);
            if (ordinal < 0) bad(t);
            return Value(EnumValue{ordinal});
        }
        case TypeKind::Stream: {
            QString t = text();
            auto decoded =
                QByteArray::fromBase64Encoding(t.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
            // Quotes 40 characters at most, so a large attachment doesn't end up in the error
            // message.
            if (!decoded) bad(t.left(40));
            return Value(*decoded);
        }
        case TypeKind::Array: {
            Items items;
            // Item elements may have any name. An element without children gives an empty array,
            // whereas a nil one gave a null Value above.
            while (nextChild())
                items.push_back(value(*type.item));
            return Value(std::move(items));
        }
        case TypeKind::Complex: {
            auto object = std::make_unique<Remotable>(type);
            const std::vector<MemberInfo>& members = type.members();
            int next = 0;
            while (nextChild()) {
                // Members arrive in member order; look the name up only when they do not.
                const QStringView name = r_.name();
                // With members A, B, C and the elements A, C, B: A matches directly, C is looked
                // up and sets next to 3, B is looked up again. The name is a view into the reader,
                // so the index has to be settled before value() moves on.
                int i = next < int(members.size()) && members[size_t(next)].name == name
                            ? next
                            : type.memberIndex(name.toString());
                // Elements the type doesn't know are skipped whole, so a sender may add members
                // without breaking this reader.
                if (i < 0) {
                    r_.skipCurrentElement();
                    check();
                    continue;
                }
                object->assign(i, value(*members[size_t(i)].type));
                next = i + 1;
            }
            return Value(std::move(object));
        }
        }
        fail(QStringLiteral("unknown type kind"));
    }

    // Positions the reader on the first child of the SOAP body; throws on a fault.
    void enterBody() {
        const QString env = envelopeNamespace();
        // Compares local name and namespace, so the prefix a sender chose doesn't matter.
        if (!nextChild() || r_.name() != QLatin1String("Envelope") || r_.namespaceUri() != env)
            fail(QStringLiteral("not a SOAP envelope"));
        while (nextChild()) {
            if (r_.name() == QLatin1String("Body") && r_.namespaceUri() == env) {
                if (!nextChild()) fail(QStringLiteral("empty SOAP body"));
                if (r_.name() == QLatin1String("Fault") && r_.namespaceUri() == env) fault();
                return;
            }
            // Steps over what comes before the body, such as a SOAP header.
            r_.skipCurrentElement();
        }
        fail(QStringLiteral("SOAP envelope without a body"));
    }

    // Collects the code and the message in whichever order they come and skips the rest, such as
    // the detail element. A missing part stays empty in the error text.
    [[noreturn]] void fault() {
        QString code, message;
        while (nextChild()) {
            if (r_.name() == QLatin1String("faultcode")) {
                code = text();
            } else if (r_.name() == QLatin1String("faultstring")) {
                message = text();
            } else {
                r_.skipCurrentElement();
            }
        }
        throw SoapError(QStringLiteral("SOAP fault %1: %2").arg(code, message));
    }

private:
    QXmlStreamReader r_;
    const QString xsi_;
};

const MethodDecl& methodOf(const InterfaceInfo& info, const QString& method) {
    const MethodDecl* decl = info.method(method);
    if (!decl) throw SoapError(QStringLiteral("%1 has no operation %2").arg(info.name, method));
    return *decl;
}

} // namespace

MessageReader::MessageReader(const RemotableTypeRegistry& types, const InvokableClassRegistry& invokables)
    : types_(types)
    , invokables_(invokables) {}

Value MessageReader::response(const InterfaceInfo& info, const QString& method, const QByteArray& xml) const {
    const MethodDecl& decl = methodOf(info, method);
    // Uses the registered ReturnName if there is one; otherwise GetRate is expected to answer with
    // GetRateResult inside GetRateResponse.
    const QString resultName = invokables_.returnName(info, method);
    In in(xml);
    in.enterBody();
    if (in.xml().name() != QString(method + QStringLiteral("Response")))
        in.fail(QStringLiteral("expected %1Response, found %2").arg(method, in.xml().name()));
    // Stays a default Value when the response carries no result element, which is not treated as
    // an error.
    Value result;
    while (in.nextChild()) {
        if (in.xml().name() == resultName) {
            result = in.value(*decl.result);
        } else {
            // Other children, such as output parameters, are passed over.
            in.xml().skipCurrentElement();
        }
    }
    return result;
}

std::vector<Value> MessageReader::request(const InterfaceInfo& info, const QString& method,
                                          const QByteArray& xml) const {
    const MethodDecl& decl = methodOf(info, method);
    std::vector<Value> args;
    for (const ParamDecl& p : decl.params)
        args.push_back(initialValue(*p.type));
    In in(xml);
    in.enterBody();
    if (in.xml().name() != method)
        in.fail(QStringLiteral("expected %1, found %2").arg(method, in.xml().name()));
    while (in.nextChild()) {
        const QString name = in.xml().name().toString();
        auto it = std::find_if(decl.params.begin(), decl.params.end(),
                               [&](const ParamDecl& p) { return p.name == name; });
        if (it == decl.params.end()) {
            in.xml().skipCurrentElement();
            continue;
        }
        // Stored by declared position, not by order of arrival: for parameters a and b, a message
        // with just b fills args[1] and leaves args[0] at its initial value.
        args[size_t(it - decl.params.begin())] = in.value(*it->type);
    }
    return args;
}

// Expects the object's own element as the root, with no envelope around it.
std::unique_ptr<Remotable> MessageReader::document(const TypeInfo& cls, const QByteArray& xml) const {
    In in(xml);
    if (!in.nextChild()) in.fail(QStringLiteral("empty document"));
    QualifiedName q = types_.xmlType(cls);
    if (in.xml().name() != q.name)
        in.fail(QStringLiteral("expected %1, found %2").arg(q.name, in.xml().name()));
    Value v = in.value(cls);
    // A root element marked nil yields a null pointer.
    if (v.isNull()) return nullptr;
    // The class must be of the Complex kind, since std::get throws if value() produced something
    // else. The explicit move is needed because the pointer is part of v and can't be copied.
    return std::move(std::get<std::unique_ptr<Remotable>>(v.data));
}

} // namespace soap
