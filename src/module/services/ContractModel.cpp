// Parser and resolver of the contract files.
#include "services/ContractModel.h"

#include "soap/Namespaces.h"
#include "soap/SoapError.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace services {

namespace {

// Constant-initialized: the registrations run from the module's load-time
// constructor, possibly before this file's dynamic initializers.
constexpr QLatin1String arraysRole("arrays");
// An ns line may name either role; declare() then gives its types the shared arrays or message
// namespace instead of a data contract namespace built from the name.
constexpr QLatin1String messageRole("message");

// Position quoted in error messages. Lines count from 1, so callers that hold a list index add
// one.
struct Where {
    QString file;
    int line = 0;
};

// Throws SoapError with the text "file:line: why". As it never returns, callers go on using the
// value they have just checked without an else branch.
[[noreturn]] void fail(const Where& at, const QString& why) {
    throw soap::SoapError(QStringLiteral("%1:%2: %3").arg(at.file).arg(at.line).arg(why));
}

// A declaration with its continuation lines joined, comments removed.
struct Statement {
    // The line where the declaration starts, also when the error sits in one of its continuation
    // lines.
    Where at;
    QString text;
};

// Splits a file into declarations. A line that begins with white space is appended to the
// declaration before it, so "enum Cor = A" followed by "  B" becomes "enum Cor = A B", placed at
// the first of the two lines.
std::vector<Statement> statements(const QString& file, const QByteArray& bytes) {
    std::vector<Statement> result;
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        // The text is cut at the first hash wherever it stands; there is no quoting, so a
        // declaration cannot contain one.
        int hash = line.indexOf(QLatin1Char('#'));
        if (hash >= 0) line.truncate(hash);
        // Blank and comment-only lines are skipped before the indentation test, so they may stand
        // in the middle of a continued declaration. The check also guarantees that front() below
        // has a character to read.
        if (line.trimmed().isEmpty()) continue;
        const bool continuation = line.front().isSpace();
        if (continuation) {
            if (result.empty())
                fail({file, i + 1}, QStringLiteral("continuation line without a declaration"));
            result.back().text += QLatin1Char(' ') + line.trimmed();
        } else {
            result.push_back({{file, i + 1}, line.trimmed()});
        }
    }
    return result;
}

// A member as written. Its type stays text until resolveTypes(), because it may name a type
// declared further down or in another file.
struct RawMember {
    QString name;
    QString type; // empty: string
    QChar mark;   // '?', '!' or none
};

// A parameter before its type is looked up; a trailing "?" has already been taken off the type and
// turned into nullable.
struct RawParam {
    QString name;
    QString type;
    bool nullable = false;
};

// An op line split into its parts, with result and parameter types still as text for
// resolveOperations().
struct RawOperation {
    Where at;
    QString name;
    std::vector<RawParam> params;
    QString result;
    Inferred inferred = Inferred::Nothing;
};

// Derives the SOAP flags of a member. In a booking only reference types are Nillable and the mark
// plays no part. Elsewhere a plain value type is Optional, with "?" it is Optional and Nillable,
// with "!" it has no flags; a string or other reference type is Optional and Nillable.
// resolveTypes() has already refused marks on reference types.
int memberFlags(const TypeRef& type, QChar mark, bool booking) {
    const bool valueType = type.isValueType();
    if (booking) return valueType ? 0 : soap::Nillable;
    if (mark == QLatin1Char('!')) return 0;
    if (!valueType || mark == QLatin1Char('?')) return soap::Optional | soap::Nillable;
    return soap::Optional;
}

// Fills the model's containers in a fixed order: typeFile() for the type files, then
// resolveTypes(), then serviceFile(), then resolveOperations(). Names are declared first and
// looked up later, so declarations may refer to each other in any order and across files.
class Builder {
public:
    // Owned by the model. The unique_ptr elements keep each type at a fixed address while the
    // vector grows, which the pointers in byKey, in the raw tables and in each TypeRef rely on.
    std::vector<std::unique_ptr<ContractType>>* types;
    QHash<QString, const ContractType*>* byKey;
    QHash<const ContractType*, std::vector<RawMember>> rawMembers;
    // For an array the item name, for an envelope or a page the type it carries, as text for
    // resolveTypes().
    QHash<const ContractType*, QString> rawTargets;
    // Each namespace once, in the order first seen; qualified() searches it.
    QStringList namespaces;

    // The lookup key of a type. ContractModel::find() builds the same form by itself, so the two
    // must change together.
    static QString key(const QString& ns, const QString& name) { return ns + QLatin1Char('|') + name; }

    // Checks the name and adds an empty type of the given kind; the caller supplies the contents.
    // The same name may occur in several namespaces but only once in each.
    ContractType* declare(const Where& at, DeclKind kind, const QString& ns, const QString& name,
                          bool inferred) {
        static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
        if (ns.isEmpty()) fail(at, QStringLiteral("type %1 declared before any ns line").arg(name));
        if (!identifier.match(name).hasMatch()) fail(at, QStringLiteral("bad type name \"%1\"").arg(name));
        if (byKey->contains(key(ns, name)))
            fail(at, QStringLiteral("type %1 declared twice in %2").arg(name, ns));
        auto t = std::make_unique<ContractType>();
        t->kind = kind;
        t->clrNamespace = ns;
        t->xmlNamespace = ns == arraysRole    ? soap::arraysNamespace()
                          : ns == messageRole ? soap::messageNamespace()
                                              : soap::dataContractNamespace(ns);
        t->name = name;
        t->inferred = inferred;
        t->file = at.file;
        t->line = at.line;
        // Taken before the push, so it equals the type's position in the list. typesUsedBy() sorts
        // by it to restore declaration order.
        t->index = int(types->size());
        // The raw pointer is stored before the unique_ptr is moved; moving it does not move the
        // type itself.
        byKey->insert(key(ns, name), t.get());
        types->push_back(std::move(t));
        return types->back().get();
    }

    void typeFile(const QString& file, const QByteArray& bytes) {
        // Starts empty for each file, so a file needs its own ns line before its first type. An ns
        // line holds until the next one.
        QString ns;
        for (const Statement& s : statements(file, bytes)) {
            QString head = s.text.section(QLatin1Char('='), 0, 0).trimmed();
            const bool hasBody = s.text.contains(QLatin1Char('='));
            // Keeps everything after the first equals sign, further equals signs included.
            QString body = hasBody ? s.text.section(QLatin1Char('='), 1).trimmed() : QString();
            QStringList words = head.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            const QString keyword = words.takeFirst();
            if (keyword == QLatin1String("ns")) {
                if (words.size() != 1 || hasBody) fail(s.at, QStringLiteral("ns takes one name"));
                ns = words[0];
                if (!namespaces.contains(ns)) namespaces << ns;
                continue;
            }
            if (keyword == QLatin1String("array") || keyword == QLatin1String("stream")) {
                if (hasBody || words.isEmpty())
                    fail(s.at, QStringLiteral("%1 takes a list of names").arg(keyword));
                // One line may declare several names. Streams need nothing more, while an array's
                // item type comes from its own name.
                for (const QString& name : words) {
                    if (keyword == QLatin1String("stream")) {
                        declare(s.at, DeclKind::Stream, ns, name, false);
                        continue;
                    }
                    // "ArrayOf" has 7 characters: ArrayOfPessoa passes and mid(7) gives the item
                    // name Pessoa, while a bare ArrayOf is refused because no item name would
                    // remain.
                    if (!name.startsWith(QLatin1String("ArrayOf")) || name.size() == 7)
                        fail(s.at, QStringLiteral("array %1 is not named ArrayOf<item>").arg(name));
                    ContractType* t = declare(s.at, DeclKind::Array, ns, name, false);
                    rawTargets.insert(t, name.mid(7));
                }
                continue;
            }
            if (words.isEmpty() || !hasBody)
                fail(s.at, QStringLiteral("expected: %1 NAME = ...").arg(keyword));
            const QString name = words.takeFirst();
            bool inferred = false;
            // The word is accepted only directly after the name; anything else left in front of
            // the equals sign is an error.
            if (!words.isEmpty() && words.front() == QLatin1String("inferred")) {
                inferred = true;
                words.removeFirst();
            }
            if (!words.isEmpty())
                fail(s.at, QStringLiteral("unexpected \"%1\"").arg(words.join(QLatin1Char(' '))));
            const QStringList tokens = body.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            // Both forms list members the same way. A booking differs later: memberFlags() treats
            // it separately and its members keep their declared order.
            if (keyword == QLatin1String("complex") || keyword == QLatin1String("booking")) {
                ContractType* t =
                    declare(s.at, keyword == QLatin1String("booking") ? DeclKind::Booking : DeclKind::Complex,
                            ns, name, inferred);
                std::vector<RawMember> members;
                for (QString token : tokens) {
                    RawMember m;
                    // The mark is the last character of the token, so "Total:T?" gives the name
                    // Total, the type T and the mark "?". It has to come off before the token is
                    // split at the colon.
                    if (token.endsWith(QLatin1Char('?')) || token.endsWith(QLatin1Char('!'))) {
                        m.mark = token.back();
                        token.chop(1);
                    }
                    m.name = token.section(QLatin1Char(':'), 0, 0);
                    m.type = token.section(QLatin1Char(':'), 1);
                    // An empty type means string only when there is no colon; "Nome:" is refused
                    // instead of silently becoming a string.
                    if (m.name.isEmpty() || (token.contains(QLatin1Char(':')) && m.type.isEmpty()))
                        fail(s.at, QStringLiteral("bad member \"%1\"").arg(token));
                    // Without a type the member is a string, which takes no mark. Members with a
                    // type are checked in resolveTypes(), as that type may not be declared yet.
                    if (!m.mark.isNull() && m.type.isEmpty())
                        fail(s.at, QStringLiteral("member %1: only value types are nullable or required")
                                       .arg(m.name));
                    members.push_back(m);
                }
                if (members.empty()) fail(s.at, QStringLiteral("%1 has no members").arg(name));
                rawMembers.insert(t, members);
            } else if (keyword == QLatin1String("enum")) {
                ContractType* t = declare(s.at, DeclKind::Enumeration, ns, name, inferred);
                if (tokens.isEmpty()) fail(s.at, QStringLiteral("enumeration %1 has no values").arg(name));
                // A set drops duplicates, so a smaller size than the list's means a repeated
                // value. The list itself is stored, which keeps the declared order.
                if (QSet<QString>(tokens.begin(), tokens.end()).size() != tokens.size())
                    fail(s.at, QStringLiteral("enumeration %1 repeats a value").arg(name));
                t->values = tokens;
            } else if (keyword == QLatin1String("envelope") || keyword == QLatin1String("page")) {
                if (tokens.size() != 1)
                    fail(s.at, QStringLiteral("%1 %2 carries one type").arg(keyword, name));
                ContractType* t =
                    declare(s.at, keyword == QLatin1String("page") ? DeclKind::Page : DeclKind::Envelope, ns,
                            name, false);
                // The one token may carry an "@" qualifier; resolveTypes() looks it up.
                rawTargets.insert(t, tokens[0]);
            } else {
                fail(s.at, QStringLiteral("unknown declaration \"%1\"").arg(keyword));
            }
        }
    }

    // Namespaces a qualifier names: the one equal to it, else those ending in "." + it.
    QStringList qualified(const QString& qualifier) const {
        // An exact match wins even when longer namespaces end the same way. Otherwise "C" or "B.C"
        // finds "A.B.C"; the added dot keeps a qualifier from matching part of a segment. The
        // caller decides what none or several mean.
        if (namespaces.contains(qualifier)) return {qualifier};
        QStringList found;
        for (const QString& ns : namespaces)
            if (ns.endsWith(QLatin1Char('.') + qualifier)) found << ns;
        return found;
    }

    // Turns a type's text into a reference. Unqualified names are tried as a primitive, then in
    // the current namespace, then across all types, where the name must be unique. "Pessoa@C"
    // looks only in the namespace that C names.
    TypeRef resolve(const Where& at, const QString& text, const QString& currentNs) const {
        const QString name = text.section(QLatin1Char('@'), 0, 0);
        const QString qualifier = text.section(QLatin1Char('@'), 1);
        if (qualifier.isEmpty()) {
            // Primitives come first, so a declared type that shares a primitive's name is reached
            // only with a qualifier.
            if (const soap::TypeInfo* p = soap::primitiveByName(name)) return TypeRef{p->kind, nullptr};
            if (const ContractType* t = byKey->value(key(currentNs, name))) return TypeRef{{}, t};
            const ContractType* unique = nullptr;
            // The scan does not stop at the first hit, since a second one in another namespace has
            // to be reported as ambiguous.
            for (const auto& t : *types) {
                if (t->name != name) continue;
                if (unique)
                    fail(at, QStringLiteral("type %1 exists in %2 and %3; qualify it with @")
                                 .arg(name, unique->clrNamespace, t->clrNamespace));
                unique = t.get();
            }
            if (!unique) fail(at, QStringLiteral("unknown type %1").arg(name));
            return TypeRef{{}, unique};
        }
        const QStringList nss = qualified(qualifier);
        // No match and several matches are both errors, and the message gives the number found.
        if (nss.size() != 1)
            fail(at,
                 QStringLiteral("namespace qualifier %1 names %2 namespaces").arg(qualifier).arg(nss.size()));
        const ContractType* t = byKey->value(key(nss[0], name));
        if (!t) fail(at, QStringLiteral("no type %1 in %2").arg(name, nss[0]));
        return TypeRef{{}, t};
    }

    // Needs every type file read. The first pass looks up member, item and carried types; the
    // second gives envelopes and pages their fixed members and sorts the members of all types but
    // bookings.
    void resolveTypes() {
        for (auto& owned : *types) {
            ContractType* t = owned.get();
            const Where at{t->file, t->line};
            switch (t->kind) {
            case DeclKind::Complex:
            case DeclKind::Booking: {
                QSet<QString> seen;
                for (const RawMember& raw : rawMembers.value(t)) {
                    if (seen.contains(raw.name))
                        fail(at, QStringLiteral("member %1 repeated in %2").arg(raw.name, t->name));
                    seen.insert(raw.name);
                    TypeRef type = raw.type.isEmpty() ? TypeRef{soap::TypeKind::String, nullptr}
                                                      : resolve(at, raw.type, t->clrNamespace);
                    // The second half of the mark check from typeFile(), now that the type is
                    // known: "X:Pessoa?" fails if Pessoa is a complex type, but passes for an
                    // enumeration.
                    if (!raw.mark.isNull() && !type.isValueType())
                        fail(at, QStringLiteral("member %1: only value types are nullable or required")
                                     .arg(raw.name));
                    // Streams are refused as members and inside envelopes, yet an operation may
                    // still take one as a parameter.
                    if (type.kind() == soap::TypeKind::Stream)
                        fail(at, QStringLiteral("member %1: a stream is not a member type").arg(raw.name));
                    t->members.push_back(
                        {raw.name, type, memberFlags(type, raw.mark, t->kind == DeclKind::Booking)});
                }
                break;
            }
            case DeclKind::Array: {
                const QString itemName = rawTargets.value(t);
                // Under the arrays role the item must be a primitive. In other namespaces it must
                // be a type declared in that same namespace; resolve() is not used, so neither
                // primitives nor other namespaces are tried.
                if (t->clrNamespace == arraysRole) {
                    const soap::TypeInfo* p = soap::primitiveByName(itemName);
                    if (!p)
                        fail(at, QStringLiteral("%1: the arrays namespace holds arrays of primitives")
                                     .arg(t->name));
                    t->item = TypeRef{p->kind, nullptr};
                } else {
                    const ContractType* item = byKey->value(key(t->clrNamespace, itemName));
                    if (!item)
                        fail(at, QStringLiteral("%1: no item type %2 in %3")
                                     .arg(t->name, itemName, t->clrNamespace));
                    t->item = TypeRef{{}, item};
                }
                break;
            }
            case DeclKind::Envelope:
            case DeclKind::Page:
                // Unlike array items, carried types go through the full lookup, so they may be
                // primitives or live in another namespace.
                t->item = resolve(at, rawTargets.value(t), t->clrNamespace);
                break;
            case DeclKind::Enumeration:
            case DeclKind::Stream:
                break;
            }
        }
        // Envelopes and pages after every array exists.
        for (auto& owned : *types) {
            ContractType* t = owned.get();
            const Where at{t->file, t->line};
            // Adds a fixed member without a mark: Int and Boolean members become Optional, members
            // of reference types Optional and Nillable.
            auto member = [&](const QString& name, TypeRef type) {
                t->members.push_back({name, type, memberFlags(type, QChar(), false)});
            };
            if (t->kind == DeclKind::Envelope) {
                if (t->item.kind() == soap::TypeKind::Stream)
                    fail(at, QStringLiteral("an envelope does not carry a stream"));
                member(QStringLiteral("CodigoMensagem"), TypeRef{soap::TypeKind::Int, nullptr});
                member(QStringLiteral("DataRetorno"), TypeRef{});
                member(QStringLiteral("Mensagem"), TypeRef{});
                member(QStringLiteral("Objeto"), t->item);
                member(QStringLiteral("Status"), TypeRef{soap::TypeKind::Boolean, nullptr});
            } else if (t->kind == DeclKind::Page) {
                // A page holds its items through an array type that must be declared as well. A
                // page of Pessoa from namespace N needs ArrayOfPessoa in N; for a primitive the
                // array is named after its XSD name and sought under the arrays role.
                const QString arrayName = QStringLiteral("ArrayOf") + t->item.xmlName();
                const QString arrayNs = t->item.type ? t->item.type->clrNamespace : QString(arraysRole);
                const ContractType* array = byKey->value(key(arrayNs, arrayName));
                if (!array)
                    fail(at, QStringLiteral("%1: no array %2 in %3").arg(t->name, arrayName, arrayNs));
                member(QStringLiteral("Itens"), TypeRef{{}, array});
                member(QStringLiteral("NumeroTotalDeRegistro"), TypeRef{soap::TypeKind::Int, nullptr});
            }
            // Wire order is ordinal order of the names, except where the family keeps its declared order.
            if (t->kind != DeclKind::Booking)
                std::stable_sort(
                    t->members.begin(), t->members.end(),
                    [](const ContractMember& a, const ContractMember& b) { return a.name < b.name; });
        }
    }

    // Parses a line such as "op Consulta(id:T?, nome:U) Env@C inferred-result". The result may
    // carry a qualifier, the last word is optional, and no type is looked up here.
    RawOperation operation(const Statement& s) {
        static const QRegularExpression form(
            QStringLiteral("^op ([A-Za-z_][A-Za-z0-9_]*)\\(([^)]*)\\) ([A-Za-z0-9_@.]+)(?: "
                           "(inferred|inferred-params|inferred-result))?$"));
        const QRegularExpressionMatch m = form.match(s.text);
        if (!m.hasMatch()) fail(s.at, QStringLiteral("expected: op NAME(PARAM:TYPE, ...) RESULT [inferred]"));
        RawOperation op{s.at, m.captured(1), {}, m.captured(3), Inferred::Nothing};
        // Empty when the line has no such word, which ends in Inferred::Nothing below.
        const QString marker = m.captured(4);
        op.inferred = marker == QLatin1String("inferred")          ? Inferred::Everything
                      : marker == QLatin1String("inferred-params") ? Inferred::Parameters
                      : marker == QLatin1String("inferred-result") ? Inferred::Result
                                                                   : Inferred::Nothing;
        const QString params = m.captured(2).trimmed();
        if (!params.isEmpty()) {
            // Empty parts are kept, so a stray comma as in "a:T," yields a parameter without a
            // name and is reported as bad.
            for (const QString& p : params.split(QLatin1Char(','))) {
                RawParam raw;
                raw.name = p.section(QLatin1Char(':'), 0, 0).trimmed();
                raw.type = p.section(QLatin1Char(':'), 1).trimmed();
                if (raw.type.endsWith(QLatin1Char('?'))) {
                    raw.nullable = true;
                    raw.type.chop(1);
                }
                if (raw.name.isEmpty() || raw.type.isEmpty())
                    fail(s.at, QStringLiteral("bad parameter \"%1\"").arg(p.trimmed()));
                op.params.push_back(raw);
            }
        }
        return op;
    }

    // Appends to services and rawOps in step: rawOps[i] holds the operations of services[i], and
    // resolveOperations() pairs them by that index.
    void serviceFile(const QString& file, const QByteArray& bytes, std::vector<ContractService>& services,
                     std::vector<std::vector<RawOperation>>& rawOps) {
        static const QRegularExpression head(
            QStringLiteral("^service ([A-Za-z0-9_]+) unit=([A-Za-z0-9_]+) guid=(\\{[0-9A-F-]{36}\\})$"));
        for (const Statement& s : statements(file, bytes)) {
            if (s.text.startsWith(QLatin1String("service "))) {
                const QRegularExpressionMatch m = head.match(s.text);
                if (!m.hasMatch()) fail(s.at, QStringLiteral("expected: service NAME unit=UNIT guid={GUID}"));
                services.push_back({m.captured(1), m.captured(2), m.captured(3), {}});
                rawOps.emplace_back();
            } else if (s.text.startsWith(QLatin1String("op "))) {
                if (services.empty()) fail(s.at, QStringLiteral("operation outside a service"));
                // An operation belongs to the service line most recently read.
                rawOps.back().push_back(operation(s));
            } else {
                fail(s.at, QStringLiteral("expected a service or op line"));
            }
        }
    }

    // Looks up result and parameter types once all types are resolved. Operation names must be
    // unique within their service, parameter names within their operation.
    void resolveOperations(std::vector<ContractService>& services,
                           const std::vector<std::vector<RawOperation>>& rawOps) {
        for (size_t i = 0; i < services.size(); ++i) {
            QSet<QString> names;
            for (const RawOperation& raw : rawOps[i]) {
                if (names.contains(raw.name))
                    fail(raw.at, QStringLiteral("operation %1 declared twice").arg(raw.name));
                names.insert(raw.name);
                // Operations have no namespace of their own. With an empty one the
                // current-namespace lookup finds nothing, as declare() refuses empty namespaces,
                // so an unqualified name must be a primitive or unique among all types.
                ContractOperation op{raw.name, {}, resolve(raw.at, raw.result, QString()), raw.inferred};
                // A primitive result has no type pointer, so that is tested before the kind is
                // read.
                if (!op.result.type || op.result.type->kind != DeclKind::Envelope)
                    fail(raw.at, QStringLiteral("%1 returns %2, not an envelope").arg(raw.name, raw.result));
                QSet<QString> paramNames;
                for (const RawParam& p : raw.params) {
                    if (paramNames.contains(p.name))
                        fail(raw.at, QStringLiteral("parameter %1 repeated").arg(p.name));
                    paramNames.insert(p.name);
                    TypeRef type = resolve(raw.at, p.type, QString());
                    if (p.nullable && !type.isValueType())
                        fail(raw.at, QStringLiteral("parameter %1: only value types are declared nillable")
                                         .arg(p.name));
                    op.params.push_back({p.name, type, p.nullable});
                }
                services[i].operations.push_back(std::move(op));
            }
        }
    }
};

} // namespace

// Without a declared type the reference stands for its primitive. Complex, booking, envelope and
// page all count as Complex, in agreement with ContractType::isComplex().
soap::TypeKind TypeRef::kind() const {
    if (!type) return primitive;
    switch (type->kind) {
    case DeclKind::Array:
        return soap::TypeKind::Array;
    case DeclKind::Enumeration:
        return soap::TypeKind::Enumeration;
    case DeclKind::Stream:
        return soap::TypeKind::Stream;
    default:
        return soap::TypeKind::Complex;
    }
}

QString TypeRef::xmlName() const {
    return type ? type->name : soap::xsdTypeName(primitive);
}

QString TypeRef::xmlNamespace() const {
    return type ? type->xmlNamespace : soap::xmlSchemaNamespace();
}

// Value types are the ones that may carry "?" or "!". Whatever is not listed counts as one,
// enumerations included, so a new reference kind has to be added here.
bool TypeRef::isValueType() const {
    switch (kind()) {
    case soap::TypeKind::String:
    case soap::TypeKind::AnyType:
    case soap::TypeKind::Array:
    case soap::TypeKind::Complex:
    case soap::TypeKind::Stream:
        return false;
    default:
        return true;
    }
}

bool ContractType::isComplex() const {
    return kind == DeclKind::Complex || kind == DeclKind::Booking || kind == DeclKind::Envelope ||
           kind == DeclKind::Page;
}

// Reads all type files before any service file, whatever their order in the list, because
// operations refer to resolved types. The first error throws, so no partly built model is
// returned.
ContractModel ContractModel::parse(const std::vector<std::pair<QString, QByteArray>>& files) {
    ContractModel model;
    // The builder works through pointers to the model's own containers, so the model must stay in
    // place until the last builder call.
    Builder b{&model.types_, &model.byKey_, {}, {}, {}};
    std::vector<std::pair<QString, QByteArray>> serviceFiles;
    for (const auto& [name, bytes] : files) {
        // A file that declares a service holds operations; the others hold types.
        const std::vector<Statement> all = statements(name, bytes);
        // A file without declarations goes to typeFile(), where it adds nothing.
        if (!all.empty() && all.front().text.startsWith(QLatin1String("service ")))
            serviceFiles.push_back({name, bytes});
        else
            b.typeFile(name, bytes);
    }
    b.resolveTypes();
    std::vector<std::vector<RawOperation>> rawOps;
    for (const auto& [name, bytes] : serviceFiles)
        b.serviceFile(name, bytes, model.services_, rawOps);
    b.resolveOperations(model.services_, rawOps);
    return model;
}

// Returns null for an unknown name. The pointer refers into the model and is valid only as long as
// the model is.
const ContractService* ContractModel::service(const QString& name) const {
    for (const ContractService& s : services_)
        if (s.name == name) return &s;
    return nullptr;
}

// Needs the exact namespace, with no qualifier or suffix matching; null when there is no such
// type.
const ContractType* ContractModel::find(const QString& name, const QString& clrNamespace) const {
    return byKey_.value(clrNamespace + QLatin1Char('|') + name);
}

// Collects every type reachable from the service's parameters and results, each once. Types found
// are queued and then searched for further types; the seen set ends the walk when types refer to
// each other in a circle.
std::vector<const ContractType*> ContractModel::typesUsedBy(const ContractService& service) const {
    QSet<const ContractType*> seen;
    std::vector<const ContractType*> queue;
    auto reach = [&](const TypeRef& ref) {
        if (ref.type && !seen.contains(ref.type)) {
            seen.insert(ref.type);
            queue.push_back(ref.type);
        }
    };
    for (const ContractOperation& op : service.operations) {
        for (const ContractParam& p : op.params)
            reach(p.type);
        reach(op.result);
    }
    // Indexed because reach() appends to the queue during the loop, which could invalidate
    // iterators.
    for (size_t i = 0; i < queue.size(); ++i) {
        const ContractType* t = queue[i];
        // An array's item is not among its members and is followed here. Envelopes and pages need
        // no such step, since their members Objeto and Itens lead to what they carry.
        if (t->kind == DeclKind::Array) reach(t->item);
        for (const ContractMember& m : t->members)
            reach(m.type);
    }
    // Declaration order makes the result independent of the order of the operations;
    // ServiceBuilder hands out class names in this order.
    std::sort(queue.begin(), queue.end(),
              [](const ContractType* a, const ContractType* b) { return a->index < b->index; });
    return queue;
}

const ContractModel& ContractModel::embedded() {
    // Parsed on the first call and kept from then on, so pointers to its types and services can be
    // stored. If parsing throws, the next call tries again.
    static const ContractModel model = parse(embeddedFiles());
    return model;
}

} // namespace services
