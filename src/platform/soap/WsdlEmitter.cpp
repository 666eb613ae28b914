// WSDL and XSD emission. The types of a service are those reachable from its
// parameters and results through members and array items.
#include "soap/WsdlEmitter.h"

#include "soap/Namespaces.h"
#include "soap/SoapError.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamWriter>

namespace soap {

namespace {

const QString wsdlNs = QStringLiteral("http://schemas.xmlsoap.org/wsdl/");
// Namespace of the SOAP elements inside a WSDL binding; it is not the one that messages use for
// their envelope.
const QString wsdlSoapNs = QStringLiteral("http://schemas.xmlsoap.org/wsdl/soap/");

// What the schemas of one service are made of.
struct Model {
    // The model only refers to the registries and the interface, so they must outlive it.
    const RemotableTypeRegistry& types;
    const InvokableClassRegistry& invokables;
    const InterfaceInfo& info;
    QString serviceNs;
    std::vector<const TypeInfo*> all;                        // reachable types, first reached first
    QMap<QString, std::vector<const TypeInfo*>> byNamespace; // data-contract types per namespace
    QStringList namespaces;                                  // service namespace first, then in order reached
    QHash<QString, QString> prefix;

    // Collects the types breadth first, checks that their XML names are distinct and hands out
    // prefixes. The rest of the emitter only reads the result.
    Model(const RemotableTypeRegistry& t, const InvokableClassRegistry& i, const InterfaceInfo& in)
        : types(t)
        , invokables(i)
        , info(in)
        , serviceNs(i.registration(in).ns) {
        // Listed before any type is looked at, so a service that uses only primitives still gets
        // its schema of operation elements.
        namespaces << serviceNs;
        QSet<const TypeInfo*> seen;
        std::vector<const TypeInfo*> queue;
        // A type is marked when it is queued, so a class that refers to itself, directly or
        // through others, is visited once and the walk ends.
        auto reach = [&](const TypeInfo* type) {
            if (type->isPrimitive() || seen.contains(type)) return;
            seen.insert(type);
            queue.push_back(type);
        };
        for (const MethodDecl& m : info.methods) {
            for (const ParamDecl& p : m.params)
                reach(p.type);
            reach(m.result);
        }
        // The queue grows while it is walked. An index survives the reallocation that push_back
        // may cause, where an iterator would not.
        for (size_t i = 0; i < queue.size(); ++i) {
            const TypeInfo* type = queue[i];
            if (type->kind == TypeKind::Array) reach(type->item);
            // Here members() also returns those taken from a base class, so their types are
            // reached although the base itself is not queued.
            if (type->kind == TypeKind::Complex)
                for (const MemberInfo& member : type->members())
                    reach(member.type);
        }
        all = queue;
        QSet<QString> names;
        for (const TypeInfo* type : all) {
            // Throws for a reachable type that was not registered, so the gap shows before any
            // output is written.
            QualifiedName q = types.xmlType(*type);
            // The registry lets two types share an XML name, but one schema cannot define the name
            // twice, so the clash is refused for the service.
            if (names.contains(q.ns + QLatin1Char('|') + q.name))
                throw SoapError(QStringLiteral("%1 uses two classes for the XML type %2 of %3")
                                    .arg(info.name, q.name, q.ns));
            names.insert(q.ns + QLatin1Char('|') + q.name);
            if (!namespaces.contains(q.ns)) namespaces << q.ns;
            byNamespace[q.ns].push_back(type);
        }
        // With three namespaces the service one is tns and the others q1 and q2. The loop starts
        // at 1 because position 0 holds the service namespace.
        prefix.insert(xmlSchemaNamespace(), QStringLiteral("xs"));
        prefix.insert(serviceNs, QStringLiteral("tns"));
        for (int n = 1; n < namespaces.size(); ++n)
            prefix.insert(namespaces[n], QStringLiteral("q%1").arg(n));
    }

    // Builds the text for a type attribute, such as xs:int or q1:Order. The XML writer does not
    // see a prefix inside an attribute value, so SchemaWriter::write has to declare it.
    QString qname(const TypeInfo& type) const {
        QualifiedName q = types.xmlType(type);
        return prefix.value(q.ns) + QLatin1Char(':') + q.name;
    }

    // Namespaces the schema of ns refers to besides its own.
    QStringList imports(const QString& ns) const {
        QSet<QString> refs;
        auto use = [&](const TypeInfo* t) {
            // Primitives live in the XML Schema namespace, which a schema uses without importing
            // it.
            if (!t->isPrimitive()) refs.insert(types.xmlType(*t).ns);
        };
        // The service schema refers to types through parameters and results, the others through
        // members and array items, so the references are gathered differently.
        if (ns == serviceNs) {
            for (const MethodDecl& m : info.methods) {
                for (const ParamDecl& p : m.params)
                    use(p.type);
                use(m.result);
            }
        } else {
            for (const TypeInfo* type : byNamespace.value(ns)) {
                if (type->kind == TypeKind::Array) use(type->item);
                if (type->kind == TypeKind::Complex)
                    for (const MemberInfo& member : type->members())
                        use(member.type);
            }
        }
        refs.remove(ns);
        // A QSet has no fixed order, so the result follows namespaces and the output stays the
        // same from run to run.
        QStringList ordered;
        for (const QString& n : namespaces)
            if (refs.contains(n)) ordered << n;
        return ordered;
    }
};

// Writes a schema element at the writer's current place, so it serves both separate files and the
// types section of a WSDL. The caller starts and ends the document.
class SchemaWriter {
public:
    SchemaWriter(QXmlStreamWriter& w, const Model& m)
        : w_(w)
        , m_(m)
        , xs_(xmlSchemaNamespace()) {}

    void write(const QString& ns, bool withLocations) {
        // All prefixes of the model are declared, used or not, because qname puts them into
        // attribute text. Coming before the start of the schema element, the declarations land on
        // it.
        for (const QString& n : m_.namespaces)
            w_.writeNamespace(n, m_.prefix.value(n));
        w_.writeNamespace(xs_, QStringLiteral("xs"));
        w_.writeStartElement(xs_, QStringLiteral("schema"));
        // Makes the nested elements belong to the target namespace, which is why MessageWriter
        // writes parameters and members qualified.
        w_.writeAttribute(QStringLiteral("elementFormDefault"), QStringLiteral("qualified"));
        w_.writeAttribute(QStringLiteral("targetNamespace"), ns);
        // Imports have to stand before the definitions in a schema, so they are written first.
        for (const QString& imported : m_.imports(ns)) {
            w_.writeEmptyElement(xs_, QStringLiteral("import"));
            w_.writeAttribute(QStringLiteral("namespace"), imported);
            // Separate files need to find each other; within a WSDL the schemas sit side by side
            // and the namespace is enough.
            if (withLocations)
                w_.writeAttribute(QStringLiteral("schemaLocation"), WsdlEmitter::schemaFileName(imported));
        }
        // The service schema holds the request and response elements, the others the types that
        // these refer to.
        if (ns == m_.serviceNs) {
            operations();
        } else {
            for (const TypeInfo* type : m_.byNamespace.value(ns))
                typeDefinition(*type);
        }
        w_.writeEndElement();
    }

private:
    // Attributes are written only where they differ from the schema default of exactly one, not
    // nillable. An element that is both optional and many may occur any number of times, none
    // included.
    void element(const QString& name, const QString& type, bool optional, bool nillable, bool many = false) {
        w_.writeEmptyElement(xs_, QStringLiteral("element"));
        if (optional) w_.writeAttribute(QStringLiteral("minOccurs"), QStringLiteral("0"));
        if (many) w_.writeAttribute(QStringLiteral("maxOccurs"), QStringLiteral("unbounded"));
        w_.writeAttribute(QStringLiteral("name"), name);
        if (nillable) w_.writeAttribute(QStringLiteral("nillable"), QStringLiteral("true"));
        w_.writeAttribute(QStringLiteral("type"), type);
    }

    void startSequenceType(const QString& name) {
        w_.writeStartElement(xs_, QStringLiteral("complexType"));
        // Without a name the type is anonymous, as it must be when nested in an element. The two
        // elements opened here are closed by endSequenceType, so the calls come in pairs.
        if (!name.isEmpty()) w_.writeAttribute(QStringLiteral("name"), name);
        w_.writeStartElement(xs_, QStringLiteral("sequence"));
    }

    void endSequenceType() {
        w_.writeEndElement();
        w_.writeEndElement();
    }

    // Defines the type and, next to it, a global element of the same name, so that an object can
    // stand alone as the root of a document, the way MessageWriter::document writes it.
    void typeDefinition(const TypeInfo& type) {
        const QString name = m_.types.xmlType(type).name;
        switch (type.kind) {
        case TypeKind::Complex: {
            startSequenceType(name);
            // The flags come from the same MemberInfo that MessageWriter::members reads, so what
            // it may leave out or send as nil is also what the schema allows.
            for (const MemberInfo& member : type.members())
                element(member.name, m_.qname(*member.type), member.optional(), member.nillable());
            endSequenceType();
            element(name, m_.qname(type), false, true);
            break;
        }
        case TypeKind::Array: {
            startSequenceType(name);
            const TypeKind k = type.item->kind;
            // Zero or more items, so an empty array is valid; the element is named after the item
            // type, string for a list of strings. Items that are classes, strings or anyType may
            // be nil, the same rule as in MessageWriter::value.
            element(m_.types.xmlType(*type.item).name, m_.qname(*type.item), true,
                    k == TypeKind::Complex || k == TypeKind::String || k == TypeKind::AnyType, true);
            endSequenceType();
            element(name, m_.qname(type), false, true);
            break;
        }
        case TypeKind::Enumeration:
        case TypeKind::Stream: {
            w_.writeStartElement(xs_, QStringLiteral("simpleType"));
            w_.writeAttribute(QStringLiteral("name"), name);
            w_.writeStartElement(xs_, QStringLiteral("restriction"));
            // Stream content travels as the base64 text that MessageWriter produces, and an
            // enumeration as the name of its value.
            w_.writeAttribute(QStringLiteral("base"), type.kind == TypeKind::Stream
                                                          ? QStringLiteral("xs:base64Binary")
                                                          : QStringLiteral("xs:string"));
            // Lists the names in ordinal order; a stream type without enumValues adds nothing
            // here.
            for (const QString& v : type.enumValues) {
                w_.writeEmptyElement(xs_, QStringLiteral("enumeration"));
                w_.writeAttribute(QStringLiteral("value"), v);
            }
            w_.writeEndElement();
            w_.writeEndElement();
            // Not nillable, unlike the elements for classes and arrays above.
            element(name, m_.qname(type), false, false);
            break;
        }
        // Primitives are not collected by Model, so they do not get here.
        default:
            break;
        }
    }

    // A method gives two global elements, Buy and BuyResponse for a method Buy. MessageWriter uses
    // the same names for the body of its messages, so both sides have to keep to this pattern.
    void operations() {
        for (const MethodDecl& m : m_.info.methods) {
            w_.writeStartElement(xs_, QStringLiteral("element"));
            w_.writeAttribute(QStringLiteral("name"), m.name);
            startSequenceType({});
            for (const ParamDecl& p : m.params) {
                auto reg = m_.invokables.paramInfo(m_.info, m.name, p.name);
                // Parameters are declared optional whatever their type, while MessageWriter writes
                // all of them. Whether one may be nil depends on its registration, and without one
                // it may not.
                element(p.name, m_.qname(*p.type), true, reg && (reg->flags & Nillable));
            }
            endSequenceType();
            w_.writeEndElement();

            // The name comes from the registry, as in MessageWriter::response, so a registered
            // result name shows up in schema and message alike.
            const QString resultName = m_.invokables.returnName(m_.info, m.name);
            auto reg = m_.invokables.paramInfo(m_.info, m.name, resultName);
            w_.writeStartElement(xs_, QStringLiteral("element"));
            w_.writeAttribute(QStringLiteral("name"), m.name + QStringLiteral("Response"));
            startSequenceType({});
            element(resultName, m_.qname(*m.result), true, reg && (reg->flags & Nillable));
            endSequenceType();
            w_.writeEndElement();
        }
    }

    // Both are borrowed from the caller, so a SchemaWriter must not outlive the writer or the
    // model; in this file it is a temporary.
    QXmlStreamWriter& w_;
    const Model& m_;
    const QString xs_;
};

} // namespace

WsdlEmitter::WsdlEmitter(const RemotableTypeRegistry& types, const InvokableClassRegistry& invokables)
    : types_(types)
    , invokables_(invokables) {}

// Depends on the namespace text alone, so the name a schema is stored under and the schemaLocation
// that points to it agree without being passed around.
QString WsdlEmitter::schemaFileName(const QString& ns) {
    QString name = ns;
    name.remove(QRegularExpression(QStringLiteral("^[a-z]+://")));
    // Letters, digits and dots stay. After its scheme is cut off, shop/a-b/ turns into shop_a_b_,
    // loses the last underscore below and ends as shop_a_b.xsd.
    for (QChar& c : name)
        if (!c.isLetterOrNumber() && c != QLatin1Char('.')) c = QLatin1Char('_');
    while (name.endsWith(QLatin1Char('_')))
        name.chop(1);
    return name + QStringLiteral(".xsd");
}

// Gives one document for each namespace of the service, with the service's own first.
std::vector<SchemaDocument> WsdlEmitter::schemas(const InterfaceInfo& info) const {
    Model model(types_, invokables_, info);
    std::vector<SchemaDocument> result;
    for (const QString& ns : model.namespaces) {
        SchemaDocument doc{ns, schemaFileName(ns), {}};
        // The writer keeps a pointer to doc.text, so doc is moved into the result only after the
        // document has been ended.
        QXmlStreamWriter w(&doc.text);
        w.setAutoFormatting(true);
        w.writeStartDocument();
        SchemaWriter(w, model).write(ns, true);
        w.writeEndDocument();
        result.push_back(std::move(doc));
    }
    return result;
}

// Writes the types, then the messages, the port type and the binding. These sections refer to each
// other by name only, so a changed name has to be changed wherever it is spelled out below.
QByteArray WsdlEmitter::wsdl(const InterfaceInfo& info) const {
    // Built before any output, so an unregistered type or a clash of XML names ends the call at
    // once.
    Model model(types_, invokables_, info);
    const InterfaceRegistration reg = invokables_.registration(info);
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    // Declared ahead of definitions so that they land on it and cover the whole document,
    // including the tns: names that are written as plain attribute text.
    w.writeNamespace(wsdlNs, QStringLiteral("wsdl"));
    w.writeNamespace(wsdlSoapNs, QStringLiteral("soap"));
    w.writeNamespace(model.serviceNs, QStringLiteral("tns"));
    w.writeStartElement(wsdlNs, QStringLiteral("definitions"));
    w.writeAttribute(QStringLiteral("name"), info.name);
    w.writeAttribute(QStringLiteral("targetNamespace"), model.serviceNs);

    w.writeStartElement(wsdlNs, QStringLiteral("types"));
    for (const QString& ns : model.namespaces)
        SchemaWriter(w, model).write(ns, false);
    w.writeEndElement();

    // A message has a single part that points to an element of the service schema. That element
    // wraps all parameters, or the result, of the operation.
    auto message = [&](const QString& name, const QString& element) {
        w.writeStartElement(wsdlNs, QStringLiteral("message"));
        w.writeAttribute(QStringLiteral("name"), name);
        w.writeEmptyElement(wsdlNs, QStringLiteral("part"));
        w.writeAttribute(QStringLiteral("name"), QStringLiteral("parameters"));
        w.writeAttribute(QStringLiteral("element"), QStringLiteral("tns:") + element);
        w.writeEndElement();
    };
    for (const MethodDecl& m : info.methods) {
        // For an interface IShop with a method Buy this gives IShop_Buy_InputMessage; the port
        // type below puts the same name together again.
        message(info.name + QLatin1Char('_') + m.name + QStringLiteral("_InputMessage"), m.name);
        message(info.name + QLatin1Char('_') + m.name + QStringLiteral("_OutputMessage"),
                m.name + QStringLiteral("Response"));
    }

    w.writeStartElement(wsdlNs, QStringLiteral("portType"));
    w.writeAttribute(QStringLiteral("name"), info.name);
    for (const MethodDecl& m : info.methods) {
        w.writeStartElement(wsdlNs, QStringLiteral("operation"));
        w.writeAttribute(QStringLiteral("name"), m.name);
        w.writeEmptyElement(wsdlNs, QStringLiteral("input"));
        w.writeAttribute(QStringLiteral("message"),
                         QStringLiteral("tns:%1_%2_InputMessage").arg(info.name, m.name));
        w.writeEmptyElement(wsdlNs, QStringLiteral("output"));
        w.writeAttribute(QStringLiteral("message"),
                         QStringLiteral("tns:%1_%2_OutputMessage").arg(info.name, m.name));
        w.writeEndElement();
    }
    w.writeEndElement();

    // One flag of the interface registration decides the style for the binding and for its
    // operations; without it they are rpc.
    const bool document = reg.invokeOptions & ioDocument;
    w.writeStartElement(wsdlNs, QStringLiteral("binding"));
    w.writeAttribute(QStringLiteral("name"), QStringLiteral("BasicHttpBinding_") + info.name);
    // Ties the binding to the port type above, which carries the bare interface name.
    w.writeAttribute(QStringLiteral("type"), QStringLiteral("tns:") + info.name);
    w.writeEmptyElement(wsdlSoapNs, QStringLiteral("binding"));
    w.writeAttribute(QStringLiteral("transport"), QStringLiteral("http://schemas.xmlsoap.org/soap/http"));
    w.writeAttribute(QStringLiteral("style"), document ? QStringLiteral("document") : QStringLiteral("rpc"));
    for (const MethodDecl& m : info.methods) {
        w.writeStartElement(wsdlNs, QStringLiteral("operation"));
        w.writeAttribute(QStringLiteral("name"), m.name);
        w.writeEmptyElement(wsdlSoapNs, QStringLiteral("operation"));
        // Asked of the registry for each method, so the action announced here is the one
        // registered for the service.
        w.writeAttribute(QStringLiteral("soapAction"), invokables_.soapAction(info, m.name));
        w.writeAttribute(QStringLiteral("style"),
                         document ? QStringLiteral("document") : QStringLiteral("rpc"));
        // Both directions carry the body as literal XML that follows the schemas, with no SOAP
        // encoding.
        for (const char* dir : {"input", "output"}) {
            w.writeStartElement(wsdlNs, QLatin1String(dir));
            w.writeEmptyElement(wsdlSoapNs, QStringLiteral("body"));
            w.writeAttribute(QStringLiteral("use"), QStringLiteral("literal"));
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    // Ends the binding; the next call ends definitions, the last element still open.
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

// Builds a schema for whole envelopes, so that a message can be validated together with its body.
// The body's own schema is imported under the given file name, which should be the one schemas()
// gives for that namespace.
SchemaDocument WsdlEmitter::envelopeSchema(const QString& bodyNamespace, const QString& bodySchemaFile) {
    const QString xs = xmlSchemaNamespace();
    SchemaDocument doc{envelopeNamespace(), QStringLiteral("soap-envelope.xsd"), {}};
    QXmlStreamWriter w(&doc.text);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeNamespace(xs, QStringLiteral("xs"));
    w.writeStartElement(xs, QStringLiteral("schema"));
    w.writeAttribute(QStringLiteral("targetNamespace"), envelopeNamespace());
    w.writeAttribute(QStringLiteral("elementFormDefault"), QStringLiteral("qualified"));
    w.writeEmptyElement(xs, QStringLiteral("import"));
    w.writeAttribute(QStringLiteral("namespace"), bodyNamespace);
    w.writeAttribute(QStringLiteral("schemaLocation"), bodySchemaFile);
    // Writes the Header or Body element: any number of children and attributes from namespaces
    // other than the envelope's. process says how strictly the children are checked.
    auto part = [&](const char* name, bool optional, const char* process) {
        w.writeStartElement(xs, QStringLiteral("element"));
        w.writeAttribute(QStringLiteral("name"), QLatin1String(name));
        if (optional) w.writeAttribute(QStringLiteral("minOccurs"), QStringLiteral("0"));
        w.writeStartElement(xs, QStringLiteral("complexType"));
        w.writeStartElement(xs, QStringLiteral("sequence"));
        w.writeEmptyElement(xs, QStringLiteral("any"));
        w.writeAttribute(QStringLiteral("namespace"), QStringLiteral("##other"));
        w.writeAttribute(QStringLiteral("processContents"), QLatin1String(process));
        w.writeAttribute(QStringLiteral("minOccurs"), QStringLiteral("0"));
        w.writeAttribute(QStringLiteral("maxOccurs"), QStringLiteral("unbounded"));
        // Closes the sequence first, because an attribute wildcard has to follow the content of
        // the complex type.
        w.writeEndElement();
        w.writeEmptyElement(xs, QStringLiteral("anyAttribute"));
        w.writeAttribute(QStringLiteral("namespace"), QStringLiteral("##other"));
        w.writeAttribute(QStringLiteral("processContents"), QStringLiteral("lax"));
        w.writeEndElement();
        w.writeEndElement();
    };
    w.writeStartElement(xs, QStringLiteral("element"));
    w.writeAttribute(QStringLiteral("name"), QStringLiteral("Envelope"));
    w.writeStartElement(xs, QStringLiteral("complexType"));
    w.writeStartElement(xs, QStringLiteral("sequence"));
    // The sequence fixes the order: Header may be missing but comes before Body. Unknown headers
    // are let through by lax.
    part("Header", true, "lax");
    // With strict a body element has to be declared in a schema that can be found, here the
    // imported one, so a misspelled operation fails validation.
    part("Body", false, "strict");
    w.writeEndElement();
    w.writeEmptyElement(xs, QStringLiteral("anyAttribute"));
    w.writeAttribute(QStringLiteral("namespace"), QStringLiteral("##other"));
    w.writeAttribute(QStringLiteral("processContents"), QStringLiteral("lax"));
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return doc;
}

} // namespace soap
