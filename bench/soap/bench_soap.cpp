// Writes a fully assigned CargaIntegracao with 100 invoices and their parties
// and reads it back into objects, through the SOAP layer, against libxml2's
// xmlTextWriter and xmlTextReader writing and reading the same document into
// a plain element tree. Prints "ratio <layer/libxml2>" for the round trip and
// for each direction, and the same round trip on Qt's own XML stream classes,
// which the layer is built on, as the floor it can reach.
#include "common/Run.h"
#include "services/RegisterServices.h"
#include "services/ServiceContracts.h"

#include "soap/MessageReader.h"
#include "soap/MessageWriter.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <benchmark/benchmark.h>
#include <libxml/xmlreader.h>
#include <libxml/xmlwriter.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using soap::Value;

// Every member assigned, down to depth levels of nesting; arrays of objects
// get one item, arrays of values two.
class Filler {
public:
    // Each call takes the next number from n_ and derives the value from it, so neighbouring
    // members differ while each run builds the same content. Objects and arrays call back in with
    // a smaller depth, which ends the recursion even for a type that contains itself.
    Value value(const soap::TypeInfo& t, int depth) {
        ++n_;
        switch (t.kind) {
        case soap::TypeKind::String:
        case soap::TypeKind::AnyType:
            return Value(QStringLiteral("valor %1").arg(n_));
        case soap::TypeKind::Int:
            return Value(qint32(n_));
        case soap::TypeKind::Long:
            // The cast comes before the multiplication because the product leaves the 32-bit range
            // from n_ = 2148 on.
            return Value(qint64(n_) * 1000003);
        case soap::TypeKind::Double:
            return Value(n_ * 0.25);
        case soap::TypeKind::Boolean:
            return Value(n_ % 2 == 0);
        case soap::TypeKind::Decimal:
            return Value(soap::XsDecimal::fromUnits(qint64(n_) * 137, 2));
        case soap::TypeKind::DateTime:
            // The remainders keep each field in range, and day 28 exists in every month. With n_ =
            // 30 the result is 3 July 2026, 06:30.
            return Value(soap::XsDateTime::fromFields(2026, 1 + n_ % 12, 1 + n_ % 28, n_ % 24, n_ % 60));
        case soap::TypeKind::Enumeration:
            // Picks an index into the type's value list, which needs at least one entry for the
            // remainder to be defined.
            return Value(soap::EnumValue{int(n_ % t.enumValues.size())});
        case soap::TypeKind::Stream:
            return Value(QByteArray("conteudo"));
        case soap::TypeKind::Array: {
            soap::Items items;
            // Items are filled at depth - 1, and an object asked for at a negative depth comes
            // back as an empty Value. Testing depth > 0 here gives an empty array instead of an
            // array holding one empty item.
            const int count = t.item->kind == soap::TypeKind::Complex ? (depth > 0 ? 1 : 0) : 2;
            for (int i = 0; i < count; ++i)
                items.push_back(value(*t.item, depth - 1));
            return Value(std::move(items));
        }
        case soap::TypeKind::Complex:
            // Ends the nesting. An object started at depth 3 can hold objects at 2, 1 and 0; an
            // object member of that last one arrives here with -1 and stays empty.
            if (depth < 0) return Value();
            return Value(object(t, depth));
        }
        return Value();
    }

    // Walks the type's member list and assigns by position, so index i must mean the same member
    // in both. Members are filled one level below the object itself.
    std::unique_ptr<soap::Remotable> object(const soap::TypeInfo& t, int depth) {
        auto o = std::make_unique<soap::Remotable>(t);
        const auto& members = t.members();
        for (int i = 0; i < int(members.size()); ++i)
            o->assign(i, value(*members[size_t(i)].type, depth - 1));
        return o;
    }

private:
    // Keeps counting across calls to object(), so objects filled by one Filler draw on different
    // numbers.
    int n_ = 0;
};

struct Fixture {
    const services::ServiceContract* cargas = nullptr;
    const soap::TypeInfo* carga = nullptr;
    std::unique_ptr<soap::Remotable> object;
    QByteArray xml;

    Fixture() {
        // Has to precede the contract lookup, which finds the service by name.
        registerLogisticsServices();
        cargas = services::serviceContract(QStringLiteral("ICargas"));
        carga = cargas->type(QStringLiteral("CargaIntegracao"));
        Filler fill;
        object = fill.object(*carga, 3);
        const soap::TypeInfo* nota = cargas->type(QStringLiteral("NotaFiscal"),
                                                  QStringLiteral("Dominio.ObjetosDeValor.Embarcador.NFe"));
        soap::Items notas;
        // The Filler used for the outer object goes on counting here, so the invoices carry
        // differing values rather than 100 copies of one.
        for (int i = 0; i < 100; ++i)
            notas.emplace_back(fill.object(*nota, 3));
        // Comes after the general fill, so the invoices take the place of what that fill put into
        // this member, and before the document is written, so xml contains them.
        object->assign(QStringLiteral("NotasFiscais"), Value(std::move(notas)));
        xml = soap::MessageWriter().document(*object);
    }
};

// Built on the first call and kept for the whole run; benchmarks call it ahead of their loops so
// that building is not timed.
Fixture& fixture() {
    static Fixture f;
    return f;
}

// The document as a plain element tree, as libxml2 reads it.
struct Node {
    std::string name;                                            // qualified, as written
    std::vector<std::pair<std::string, std::string>> attributes; // namespace declarations and xsi:nil
    // Joins all text directly inside the element; its position between child elements is not kept.
    std::string text;
    std::vector<Node> children;
};

// Keeps the open elements as a stack: a start tag adds a child to the top entry and becomes the
// new top, an end tag pops it. The returned root is a nameless holder whose child is the document
// element. A parse error ends the loop just as the end of input does.
Node readTree(const QByteArray& xml) {
    xmlTextReaderPtr r = xmlReaderForMemory(xml.constData(), int(xml.size()), nullptr, "UTF-8", 0);
    Node root;
    // The pointers stay valid although children is a vector: only the top element's list grows,
    // and the elements in that list are already closed and off the stack.
    std::vector<Node*> open{&root};
    while (xmlTextReaderRead(r) == 1) {
        switch (xmlTextReaderNodeType(r)) {
        case XML_READER_TYPE_ELEMENT: {
            Node& n = open.back()->children.emplace_back();
            n.name = reinterpret_cast<const char*>(xmlTextReaderConstName(r));
            // libxml2 reports xmlns declarations as attributes too, so they are collected here and
            // written back unchanged.
            while (xmlTextReaderMoveToNextAttribute(r) == 1)
                n.attributes.emplace_back(reinterpret_cast<const char*>(xmlTextReaderConstName(r)),
                                          reinterpret_cast<const char*>(xmlTextReaderConstValue(r)));
            // The cursor stands on the last attribute now, where the empty-element test below
            // would answer no for any element.
            xmlTextReaderMoveToElement(r);
            // An element written as <a/> produces no end event, so pushing it would leave it open
            // and shift all later nodes one level down.
            if (!xmlTextReaderIsEmptyElement(r)) open.push_back(&n);
            break;
        }
        case XML_READER_TYPE_TEXT:
        case XML_READER_TYPE_SIGNIFICANT_WHITESPACE:
            open.back()->text += reinterpret_cast<const char*>(xmlTextReaderConstValue(r));
            break;
        case XML_READER_TYPE_END_ELEMENT:
            open.pop_back();
            break;
        default:
            break;
        }
    }
    xmlFreeTextReader(r);
    return root;
}

// Attributes must come first, because the writer closes the start tag at the first text or child.
void writeNode(xmlTextWriterPtr w, const Node& n) {
    xmlTextWriterStartElement(w, reinterpret_cast<const xmlChar*>(n.name.c_str()));
    for (const auto& [name, value] : n.attributes)
        xmlTextWriterWriteAttribute(w, reinterpret_cast<const xmlChar*>(name.c_str()),
                                    reinterpret_cast<const xmlChar*>(value.c_str()));
    if (!n.text.empty()) xmlTextWriterWriteString(w, reinterpret_cast<const xmlChar*>(n.text.c_str()));
    for (const Node& c : n.children)
        writeNode(w, c);
    xmlTextWriterEndElement(w);
}

std::string writeTree(const Node& root) {
    xmlBufferPtr buffer = xmlBufferCreate();
    xmlTextWriterPtr w = xmlNewTextWriterMemory(buffer, 0);
    xmlTextWriterStartDocument(w, nullptr, "UTF-8", nullptr);
    for (const Node& c : root.children)
        writeNode(w, c);
    xmlTextWriterEndDocument(w);
    // Freeing the writer flushes it but leaves the buffer alive, so the text is copied out
    // afterwards and the buffer freed separately.
    xmlFreeTextWriter(w);
    std::string out(reinterpret_cast<const char*>(xmlBufferContent(buffer)), size_t(xmlBufferLength(buffer)));
    xmlBufferFree(buffer);
    return out;
}

// The same element tree through QXmlStreamWriter and QXmlStreamReader.
void writeNode(QXmlStreamWriter& w, const Node& n) {
    w.writeStartElement(QString::fromStdString(n.name));
    for (const auto& [name, value] : n.attributes)
        w.writeAttribute(QString::fromStdString(name), QString::fromStdString(value));
    if (!n.text.empty()) w.writeCharacters(QString::fromStdString(n.text));
    for (const Node& c : n.children)
        writeNode(w, c);
    w.writeEndElement();
}

// The writer fills a UTF-16 string, so the final conversion to UTF-8 is part of the measured cost.
QByteArray writeTreeQt(const Node& root) {
    QString out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument();
    for (const Node& c : root.children)
        writeNode(w, c);
    w.writeEndDocument();
    return out.toUtf8();
}

Node readTreeQt(const QByteArray& xml) {
    QXmlStreamReader r(xml);
    Node root;
    std::vector<Node*> open{&root};
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            Node& n = open.back()->children.emplace_back();
            n.name = r.qualifiedName().toString().toStdString();
            // Qt hands out namespace declarations apart from the attributes, so they are turned
            // back into xmlns attributes to match what readTree stores.
            for (const QXmlStreamNamespaceDeclaration& d : r.namespaceDeclarations())
                n.attributes.emplace_back("xmlns:" + d.prefix().toString().toStdString(),
                                          d.namespaceUri().toString().toStdString());
            for (const QXmlStreamAttribute& a : r.attributes())
                n.attributes.emplace_back(a.qualifiedName().toString().toStdString(),
                                          a.value().toString().toStdString());
            // Pushed without an empty-element test, unlike in readTree: Qt reports an end element
            // for <a/> as well.
            open.push_back(&n);
        } else if (r.isCharacters()) {
            open.back()->text += r.text().toString().toStdString();
        } else if (r.isEndElement()) {
            open.pop_back();
        }
    }
    return root;
}

void QtWriteRead(benchmark::State& state) {
    const Node tree = readTree(fixture().xml);
    for (auto _ : state) {
        const QByteArray xml = writeTreeQt(tree);
        Node back = readTreeQt(xml);
        benchmark::DoNotOptimize(back.children.size());
    }
}

void LayerWriteRead(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        const QByteArray xml = soap::MessageWriter().document(*f.object);
        auto back = soap::MessageReader().document(*f.carga, xml);
        benchmark::DoNotOptimize(back.get());
    }
    state.counters["bytes"] = double(f.xml.size());
}

void Libxml2WriteRead(benchmark::State& state) {
    const Node tree = readTree(fixture().xml);
    for (auto _ : state) {
        const std::string xml = writeTree(tree);
        // Wraps the bytes without copying them. That holds because xml outlives the call and the
        // tree owns copies of its strings.
        Node back = readTree(QByteArray::fromRawData(xml.data(), qsizetype(xml.size())));
        benchmark::DoNotOptimize(back.children.size());
    }
}

void LayerWrite(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(soap::MessageWriter().document(*f.object).size());
}

void Libxml2Write(benchmark::State& state) {
    const Node tree = readTree(fixture().xml);
    for (auto _ : state)
        benchmark::DoNotOptimize(writeTree(tree).size());
}

void LayerRead(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(soap::MessageReader().document(*f.carga, f.xml).get());
}

void Libxml2Read(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(readTree(f.xml).children.size());
}

// The functions' names serve as the benchmark names, and main looks the times up by them, so a
// rename has to be made in both places.
BENCHMARK(LayerWriteRead)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(3);
BENCHMARK(Libxml2WriteRead)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(3);
BENCHMARK(QtWriteRead)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(3);
BENCHMARK(LayerWrite)->Unit(benchmark::kMillisecond)->MinTime(0.3)->Repetitions(3);
BENCHMARK(Libxml2Write)->Unit(benchmark::kMillisecond)->MinTime(0.3)->Repetitions(3);
BENCHMARK(LayerRead)->Unit(benchmark::kMillisecond)->MinTime(0.3)->Repetitions(3);
BENCHMARK(Libxml2Read)->Unit(benchmark::kMillisecond)->MinTime(0.3)->Repetitions(3);

} // namespace

int main(int argc, char** argv) {
    // This first use also builds the fixture, before any benchmark starts.
    std::printf("document: %lld bytes\n", static_cast<long long>(fixture().xml.size()));
    return zbench::runAndPrintRatios(argc, argv, [](const zbench::BestTimes& times) {
        times.printRatio("ratio", "LayerWriteRead", "Libxml2WriteRead",
                         "CargaIntegracao with 100 invoices written and read back: soap layer / libxml2 text "
                         "writer and reader");
        times.printRatio("ratio to Qt", "LayerWriteRead", "QtWriteRead",
                         "the same round trip: soap layer / QXmlStreamWriter and QXmlStreamReader alone");
        times.printRatio("write ratio", "LayerWrite", "Libxml2Write", "soap layer / libxml2");
        times.printRatio("read ratio", "LayerRead", "Libxml2Read", "soap layer / libxml2");
    });
}
