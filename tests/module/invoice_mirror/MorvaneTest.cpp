// The morvane layout on small invoices that show its rules.
#include "EspelhoFixture.h"
#include "invoice_mirror/Layouts.h"

namespace espelho_teste {
namespace {

class Morvane : public EspelhoFixture {};

TEST_F(Morvane, Smoke) {
    const int nota = addNota({.numero = 123}, {Item{}, Item{.quantidade = 7.5, .valorUnitario = 3.2}});
    const QString grade = imprime(impressao_nota_espelho_morvane, {nota});
    std::fprintf(stderr, "%s\n", qPrintable(grade));
    std::fprintf(stderr, "%s\n", qPrintable(printerErrors.join("\n")));
}

} // namespace
} // namespace espelho_teste
