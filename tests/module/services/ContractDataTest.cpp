// The contract data against the facts the platform publishes: operation names
// in order, the namespaces of every type, the shapes that recur across the
// operations, the central types member by member and the central enumerations.
#include "services/ContractModel.h"

#include "soap/SoapError.h"

#include "QtPrinting.h"
#include <QSet>

#include <gtest/gtest.h>

using namespace services;

namespace {

// Shared entry to the embedded model. Apart from the test of parse faults, which feeds its own
// text to the parser, the tests below read their data through here or through type(), so a changed
// contract file shows up in several of them at once.
const ContractModel& model() {
    return ContractModel::embedded();
}

// Looks a type up by name and namespace together, because a name alone is ambiguous: Protocolos,
// CTe, Carga and UnidadeMedida each exist in more than one namespace. A missing type throws
// instead of returning null, so callers can use the reference at once and googletest reports the
// exception as a failure that names the type.
const ContractType& type(const QString& name, const QString& ns) {
    const ContractType* t = model().find(name, ns);
    if (!t) throw std::runtime_error(("no type " + name + " in " + ns).toStdString());
    return *t;
}

// Keeps the order in which the model holds the members. Comparing the result with an expected list
// therefore checks order, spelling and number together.
QStringList memberNames(const ContractType& t) {
    QStringList names;
    for (const ContractMember& m : t.members)
        names << m.name;
    return names;
}

// Linear search with an exact, case-sensitive comparison. The returned reference points into
// t.members, so t has to outlive it; passing the result of type() works because that is a
// reference to the model's own object. The throw on a miss is what NamesLetterForLetter relies on
// to detect a changed name.
const ContractMember& member(const ContractType& t, const QString& name) {
    for (const ContractMember& m : t.members)
        if (m.name == name) return m;
    throw std::runtime_error(("no member " + name + " in " + t.name).toStdString());
}

// Turns a space-separated literal into a list. Skipping empty parts lets the long tables break a
// literal anywhere and keep a trailing space, and gives an empty list for a text without words,
// which is what an operation without parameters has to compare equal to. No name may contain a
// space, or it would split into two entries.
QStringList words(const char* text) {
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Namespace of the more common of the two Protocolos types and of the whole Booking family. The
// test of recurring shapes compares with it to tell the two Protocolos types apart.
const QString carga = QStringLiteral("Dominio.ObjetosDeValor.WebService.Carga");

} // namespace

// Pins the full operation list of each service. Near twins are separate operations and both have
// to stay, such as IntegrarDadosCTesAnteriores and IntegrarDadosCTeAnteriores, or
// BuscarCTesPorPeriodo and BuscarCTesPorPeriodoTk. An operation added to the model needs its name
// at the same position here and a higher count.
TEST(ContractData, OperationNamesInDeclarationOrder) {
    struct Case {
        const char* service;
        // Written out apart from the names, so that a name lost from both the model and the table
        // still fails. The four counts, 42 + 11 + 34 + 101, give 188 operations, the same total
        // that the result kinds add up to in RecurringShapesOfTheOperations.
        int count;
        const char* names;
    } cases[] = {
        {"ICTe", 42,
         "BuscarAverbacaoCTes BuscarCTes BuscarCTesTk BuscarCTesPorCarga BuscarCTesPorOcorrencia "
         "BuscarCTesPorBoleto BuscarCTesPorPeriodo BuscarCTesPorPeriodoTk "
         "BuscarCTesComplementaresAguardandoIntegracao ConfirmarIntegracaoCTeComplementar GerarCCe EnviarCCe "
         "ConfirmarRecebimentoCancelamentoCTeComplementar BuscarCTePorProtocolo InformarPrevisaoPagamentoCTe "
         "ConfirmarPagamentoCTe BuscarProtocoloCTesCanceladosAguardandoConfirmacaoConsulta "
         "BuscarTitulosPorPeriodo BuscarCTeCanceladoPorProtocolo ConfirmarConsultaCTeCancelado "
         "BuscarOutrosDocsPorPeriodo BuscarFaturaCTes QuitarTituloCTe BuscarFaturasCTePorProtocolo "
         "BuscarNotaFiscal BuscarCTesFaturadosPendenteDeIntegracao ConfirmarIntegracaoCTeFaturado "
         "VerificarSituacaoCTe EnviarArquivoXMLCTe AnularCTe IntegrarDadosCTesAnteriores "
         "IntegrarCTesAnteriores "
         "ReemitirCTesRejeitados RetornarIntegracaoPagamento BuscarCTePorChave EnviarCTeAnterior "
         "EnviarDadosAverbacao BuscarDadosAverbacao SalvarDadosDoMercante IntegrarDadosCTeAnteriores "
         "RealizarAnulacaoGerencial EnviarCTe"},
        {"IMDFe", 11,
         "BuscarMDFes BuscarMDFesPorCarga BuscarMDFesPorPeriodo BuscarMDFePorProtocolo "
         "SolicitarEncerramentoMDFePorChaveCTe EnviarArquivoXMLMDFe ConsultaStatusMDFePorChaveCTe "
         "SolicitarEmissaoMDFe BuscarMDFesPorMDFeManual EnviarMDFeAquaviario "
         "AtualizarSituacaoMDFeAquaviario"},
        {"INFe", 34,
         "BuscarNotasFiscaisVinculadas EnviarStreamImagemCanhoto EnviarImagemCanhotoLeituraOCR "
         "EnviarImagemCanhoto BuscarCargasAguardandoNotasFiscais "
         "ConfirmarRecebimentoCargaAguardandoNotasFiscais EnviarArquivoXMLNFe IntegrarNotasFiscais "
         "IntegrarNotasFiscaisComAverbacaoeValePedagio IntegrarNotaFiscal InformarCancelamentoNotaFiscal "
         "IntegrarNotaFiscalPorPedido SolicitarNotasFiscais BuscarCanhotosAvulsos "
         "BuscarNotasFiscaisComRecebimentoConfirmadoNoDestinatario "
         "ConfirmarRecebimentoNotaFiscalComRecebimentoConfirmadoNoDestinatario ExcluirNotaFiscalPorChave "
         "ExcluirNotaFiscal RemoverNotaFiscal InformarNotasFiscaisPorNumeroControle "
         "InformarDadosContabeisNotaFiscal IntegrarDadosNotasFiscais EnviarStreamImagemOcorrencia "
         "EnviarDigitalizacaoCanhoto EnviarImagemOcorrencia BuscarCanhotosNotasFiscaisDigitalizados "
         "ConfirmarIntegracaoDigitalizacaoCanhotoNotasFiscais BuscarCanhoto BuscarCanhotoPorChaveNFe "
         "SolicitarCancelamentoDoPedido EnvioNFeColeta BuscarNotasPorNumeroCarga EnviarXMLNotaFiscal "
         "VincularNotaFiscal"},
        {"ICargas", 101,
         "GerarEncaixeRetira AtualizarPLPeObejtoPostalCorreios RecebimentoBooking SolicitarPreCalculoCarga "
         "InformarRotaCarga IntegrarValePedagioCarga InformarDadosTransporteCarga InformarEmbarqueContainer "
         "GerarCarregamento AjustarDatasPedido CallbackIntegracaoBooking SalvarDocumentoTransporte "
         "AdicionarCargaCompleta EnviarCancelamentoCarga EnviarCargaDocumentos ConfirmarFrete "
         "InformarSeparacaoMercadoria SalvarNavioViagemDirecao AlterarQuantidadeContainerBooking "
         "BuscarCargasPorTransportador BuscarCargasPorTransportadorV2 ConfirmarIntegracaoCargaTransportador "
         "EncerrarCarga BuscaTiposDeOperacao BuscarModelosVeiculares BuscarTiposDeCargaEmbarcador "
         "ConsultarCargaAtivaPorNumero AtualizarPedido AdicionarCarga AdicionarAgrupamentoDeCargas "
         "AgruparCargas AtualizarCarga AtualizarValorFrete AtualizarStatusPreCarga AtualizarRolagemCarga "
         "BuscarCarga BuscarCargasAgrupadasAguardandoIntegracao ConfirmarIntegracaoCargasAgrupadas "
         "BuscarSituacaoCarga BuscarDocumentacao BuscarDocumentacoesPendentesIntegracao "
         "BuscarCargasPendentesIntegracao BuscarCargasRedespachoPendenteIntegracao AdicionarPedido "
         "TransferirPedidoEntreCargas RemoverPedido ConfirmarIntegracaoCarga FecharCarga AverbarCarga "
         "BloquearCancelamentoCarga InformarSinitroAvariaCarga BuscarCargasAguardandoConfirmacaoCancelamento "
         "ConfirmarRecebimentoCancelamentoCarga SolicitarCancelamentoDaCarga "
         "SolicitarCancelamentoDosDocumentosDaCarga SolicitarCancelamentoDoPedido "
         "ConsultarDetalhesCancelamentoDaCarga ConsultarDetalhesCancelamentoDocumentosDaCarga "
         "ConsultarRateioFreteProdutos BuscarCargaPorCodigosIntegracao BuscarResumoCargaPorCodigosIntegracao "
         "BuscarCarregamentoEmMontagemPendenteIntegracao BuscarCarregamentosPendentesIntegracao "
         "BuscarPreCarga "
         "ConfirmarIntegracaoCarregamento ConfirmarIntegracaoCarregamentoEmMontagem VincularCargas "
         "BloquearCargaFilaCarregamento LiberarCargaFilaCarregamento LiberarEmissaoSemNFe "
         "SolicitarEnvioEmailDocumentosDaCarga ConfirmarImpressaoCarga "
         "ConfirmarIntegracaoCargaComCanhotosDigitalizados AlterarNumeroCarga RemoverOutrosNumerosCarga "
         "ConsultarCargaPedido InformarInicioViagemCarga BuscarCargasCanceladasPorTransportador "
         "ConfirmarIntegracaoCancelamentoTransportador BuscarDiarioBordo AlterarPedido "
         "AtualizarModeloVeicularCarga BuscarReciboValePedagio BuscarListaReciboValePedagio "
         "BuscarDocumentoCIOT "
         "ConsultarAlteracoesPedidosFinalizadas BuscarCargasComCanhotosDigitalizados CriarFaixaTemperatura "
         "AtualizarFaixaTemperatura BuscarEDINotfisCargas BuscarAgrupamentoCarga "
         "ConfirmarConsultaAlteracoesPedidosFinalizadas BuscarCargaPedidoDestinado BuscarDetalhesValePedagio "
         "ConfirmarIntegracaoCargaPedidoDestinado DisponibilizarCargaPedidosDestinadoParaSeparacao "
         "BuscarCargaPorTransportador SalvarProduto IniciarViagem FinalizarViagem AtualizarPrevisaoEntrega"},
    };
    // The order of the services is part of the data as well. Lists collected across services
    // further down, such as uploads and withoutParams, are compared unsorted and so depend on
    // ICTe, IMDFe, INFe and ICargas coming in this sequence.
    QStringList order;
    for (const ContractService& s : model().services())
        order << s.name;
    EXPECT_EQ(order, words("ICTe IMDFe INFe ICargas"));
    for (const Case& c : cases) {
        const ContractService* s = model().service(QString::fromLatin1(c.service));
        // Stops the test on a missing service, since the next loop dereferences the pointer. An
        // EXPECT would record the failure and then run into the null.
        ASSERT_NE(s, nullptr) << c.service;
        QStringList names;
        for (const ContractOperation& op : s->operations)
            names << op.name;
        // Checked before the lists themselves, so that a missing or extra operation shows as a
        // plain number ahead of the long list difference.
        EXPECT_EQ(names.size(), c.count) << c.service;
        EXPECT_EQ(names, words(c.names)) << c.service;
    }
}

// Ties each service to its unit name and interface GUID. Both are compared as text, so the braces
// and the upper-case digits count: the same GUID in lower case would fail.
TEST(ContractData, InterfacesCarryTheirUnitsAndGuids) {
    struct Case {
        const char* service;
        const char* unit;
        const char* guid;
    } cases[] = {
        {"ICTe", "WSCTe", "{34419398-8DEB-8BCA-3692-08ABF2F5E622}"},
        {"IMDFe", "WSMDFe", "{5C66A51F-2581-396D-29FE-2EF0CA825275}"},
        {"INFe", "WSNFe", "{962A44B6-80C1-3A54-84D7-09A893F36BCC}"},
        {"ICargas", "WSCargas", "{84AE44A1-D31A-3469-0250-07F89224BC94}"},
    };
    for (const Case& c : cases) {
        const ContractService* s = model().service(QString::fromLatin1(c.service));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->unit, QLatin1String(c.unit));
        EXPECT_EQ(s->guid, QLatin1String(c.guid));
    }
}

// Counts the types of each namespace by kind and compares the result with a complete table. Moving
// a type to another namespace breaks two rows even though the total stays the same, so a mistake
// in an "ns" line of a contract file is caught here.
TEST(ContractData, TypesByNamespace) {
    struct Case {
        const char* ns;
        // The order of these four fields is also the order of the slots in the counting array
        // below: 0 complex, 1 arrays, 2 enumerations, 3 streams. Changing one without the other
        // would compare the wrong numbers.
        int complex, arrays, enumerations, streams;
    } cases[] = {
        {"VAV.WebService", 68, 0, 0, 0},
        {"Dominio.ObjetosDeValor.WebService.Carga", 40, 12, 0, 0},
        {"Dominio.ObjetosDeValor.WebService.Carga.Agrupamento", 3, 2, 0, 0},
        {"Dominio.ObjetosDeValor.WebService.Carga.Resumo", 3, 2, 0, 0},
        {"Dominio.ObjetosDeValor.WebService.CargaCancelamento", 5, 3, 0, 0},
        {"Dominio.ObjetosDeValor.WebService.Carregamento.EncaixeRetira", 3, 2, 0, 0},
        {"Dominio.ObjetosDeValor.WebService.CTe", 17, 11, 0, 0},
        {"Dominio.ObjetosDeValor.WebService.MDFe", 4, 1, 0, 0},
        {"Dominio.ObjetosDeValor.WebService.NFe", 1, 1, 0, 0},
        {"Dominio.ObjetosDeValor.WebService.Ocorrencia", 2, 1, 0, 0},
        {"Dominio.ObjetosDeValor.WebService.Pedido", 4, 3, 0, 0},
        {"Dominio.ObjetosDeValor.WebService.GestaoPatio", 1, 1, 0, 0},
        {"Dominio.ObjetosDeValor.WebService.Rest", 3, 2, 0, 0},
        {"Dominio.ObjetosDeValor.WebService.Rest.Selvaro", 2, 2, 0, 0},
        {"Dominio.ObjetosDeValor.WebService", 5, 0, 0, 0},
        {"Dominio.ObjetosDeValor.Embarcador.Carga", 33, 17, 0, 0},
        {"Dominio.ObjetosDeValor.Embarcador.Carga.MontagemCarga", 1, 1, 0, 0},
        {"Dominio.ObjetosDeValor.Embarcador.CTe", 34, 19, 0, 0},
        {"Dominio.ObjetosDeValor.Embarcador.NFe", 9, 7, 0, 0},
        {"Dominio.ObjetosDeValor.Embarcador.Pedido", 12, 5, 0, 0},
        {"Dominio.ObjetosDeValor.Embarcador.Pessoas", 6, 1, 0, 0},
        {"Dominio.ObjetosDeValor.Embarcador.Frota", 8, 2, 0, 0},
        {"Dominio.ObjetosDeValor.Embarcador.Frete", 4, 1, 0, 0},
        {"Dominio.ObjetosDeValor.Embarcador.Localidade", 4, 0, 0, 0},
        {"Dominio.ObjetosDeValor.Embarcador.Logistica", 2, 1, 0, 0},
        {"Dominio.ObjetosDeValor.Embarcador.Financeiro", 3, 0, 0, 0},
        {"Dominio.ObjetosDeValor.Embarcador.ConfiguracaoContabil", 2, 1, 0, 0},
        {"Dominio.ObjetosDeValor.Embarcador.Documentos", 2, 2, 0, 0},
        {"Dominio.ObjetosDeValor.Embarcador.Escrituracao", 1, 0, 0, 0},
        {"Dominio.ObjetosDeValor.Embarcador.Filial", 1, 0, 0, 0},
        {"Dominio.ObjetosDeValor.Embarcador.ICMS", 1, 0, 0, 0},
        {"Dominio.ObjetosDeValor.Embarcador.ISS", 1, 0, 0, 0},
        {"Dominio.ObjetosDeValor.Embarcador.Produtos", 1, 0, 0, 0},
        {"Dominio.ObjetosDeValor.Embarcador.Usuarios", 1, 0, 0, 0},
        {"Dominio.ObjetosDeValor.MDFe", 2, 2, 0, 0},
        {"Dominio.ObjetosDeValor.CTe", 1, 1, 0, 0},
        {"Dominio.ObjetosDeValor", 5, 1, 0, 0},
        {"Dominio.ObjetosDeValor.Embarcador.Enumeradores", 0, 1, 80, 0},
        {"Dominio.Enumeradores", 0, 0, 24, 0},
        {"Dominio.ObjetosDeValor.Enumerador", 0, 0, 1, 0},
        {"arrays", 0, 3, 0, 0},
        {"message", 0, 0, 0, 1},
    };
    QHash<QString, std::array<int, 4>> counted;
    for (const auto& t : model().types()) {
        // operator[] inserts an array of four zeros the first time a namespace is seen, so no
        // separate set-up is needed. The reference is used up within this pass, before another
        // insertion could move the entry.
        auto& c = counted[t->clrNamespace];
        // isComplex() is asked before the kind because types of kind Booking have to count as
        // complex too. Tested against DeclKind::Complex alone they would drop through to the last
        // branch and be counted as streams, while their namespace expects none.
        if (t->isComplex())
            ++c[0];
        else if (t->kind == DeclKind::Array)
            ++c[1];
        else if (t->kind == DeclKind::Enumeration)
            ++c[2];
        else
            ++c[3];
    }
    // The loop below visits the rows of the table only, so a namespace that exists in the model
    // but has no row would pass unnoticed. Comparing the number of distinct namespaces with the 42
    // rows closes that gap.
    EXPECT_EQ(counted.size(), 42);
    for (const Case& c : cases) {
        const std::array<int, 4> expected{c.complex, c.arrays, c.enumerations, c.streams};
        // value() yields four zeros for a namespace the model lacks. Each row expects at least one
        // type, so such a row fails instead of matching by accident.
        EXPECT_EQ(counted.value(QLatin1String(c.ns)), expected) << c.ns;
    }
    // The columns add up to 295 complex types, 108 arrays, 105 enumerations and 1 stream, which
    // makes 509. A new type changes this number as well as its row in the table.
    EXPECT_EQ(model().types().size(), 509u);
}

// Guards against dead declarations: a type that none of the services leads to fails here, even if
// it parses well and is counted correctly above. A new type therefore has to come together with
// something that uses it.
TEST(ContractData, EveryTypeIsUsedByAService) {
    // Holds addresses, not names, so two types with equal names in different namespaces stay
    // distinct. It works because typesUsedBy() hands out pointers to the same objects that types()
    // owns, and a type used by several services is stored once.
    QSet<const ContractType*> used;
    for (const ContractService& s : model().services())
        for (const ContractType* t : model().typesUsedBy(s))
            used.insert(t);
    for (const auto& t : model().types())
        EXPECT_TRUE(used.contains(t.get())) << t->clrNamespace.toStdString() << " " << t->name.toStdString();
}

namespace {

// Exact and case-sensitive, so "inicio" does not match a parameter spelled "Inicio".
bool hasParam(const ContractOperation& op, const char* name) {
    for (const ContractParam& p : op.params)
        if (p.name == QLatin1String(name)) return true;
    return false;
}

// Sorts a result type into one of five groups by its XML name. Pages are recognised by prefix
// because the rest of the name varies with the item type, as in
// RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU. The three plain results need an exact match, so
// RetornoOfArrayOfCargaVQbIXuKl ends up under "other".
QString resultKind(const ContractOperation& op) {
    const QString r = op.result.xmlName();
    if (r.startsWith(QLatin1String("RetornoOfPaginacaoOf"))) return QStringLiteral("page");
    if (r == QLatin1String("RetornoOfboolean") || r == QLatin1String("RetornoOfstring") ||
        r == QLatin1String("RetornoOfint"))
        return r;
    return QStringLiteral("other");
}

// Returns a list of one entry, such as "INFe.VincularNotaFiscal", which the caller appends with
// +=. The service name is needed because operation names are not unique:
// SolicitarCancelamentoDoPedido exists in both INFe and ICargas.
QStringList qualified(const ContractService& s, const ContractOperation& op) {
    return {s.name + QLatin1Char('.') + op.name};
}

} // namespace

// Walks over all operations once and gathers counts and lists, then compares them with fixed
// figures at the end. The checks inside the loop are rules that hold for each single operation or
// parameter; the figures afterwards catch an operation that changed its shape without breaking
// such a rule.
TEST(ContractData, RecurringShapesOfTheOperations) {
    int paged = 0, documentFormat = 0, protocolKeys = 0, protocolosArgs = 0, documentosArgs = 0;
    QStringList pagesWithoutPair, uploads, withoutParams, withUpperCaseParams;
    QHash<QString, int> results;
    for (const ContractService& s : model().services()) {
        for (const ContractOperation& op : s.operations) {
            // Paging needs both parameters; one alone does not count. The rule is checked in one
            // direction only: an operation with the pair has to return a page, while a page
            // without the pair is collected and compared with a list of two known exceptions.
            const bool pair = hasParam(op, "inicio") && hasParam(op, "limite");
            if (pair) {
                ++paged;
                EXPECT_EQ(resultKind(op), QLatin1String("page")) << op.name.toStdString();
            } else if (resultKind(op) == QLatin1String("page")) {
                pagesWithoutPair += qualified(s, op);
            }
            // One flag for each operation, so that several matching parameters still add a single
            // one to protocolKeys. TransferirPedidoEntreCargas takes protocoloOriginal and
            // protocoloFinal, both of type Protocolos, and counts once.
            bool key = false;
            for (const ContractParam& p : op.params) {
                if (p.type.xmlName() == QLatin1String("TipoDocumentoRetorno")) {
                    // Counts parameters, not operations, and the check beside it limits this type
                    // to ICTe and IMDFe. Using it in another service fails even if the total of 17
                    // is adjusted.
                    ++documentFormat;
                    EXPECT_TRUE(s.name == QLatin1String("ICTe") || s.name == QLatin1String("IMDFe"));
                }
                // The case is ignored here, so "ProtocoloCargas" passes the name test as well. The
                // type then decides: in AgruparCargas it is an ArrayOfint and does not count, nor
                // does the string "protocolo" of AtualizarSituacaoMDFeAquaviario. A key is an int
                // or a Protocolos object.
                const bool protocolName = p.name.startsWith(QLatin1String("protocolo"), Qt::CaseInsensitive);
                if (protocolName &&
                    (p.type.kind() == soap::TypeKind::Int || p.type.xmlName() == QLatin1String("Protocolos")))
                    key = true;
                // Stricter than the test above: the name has to be exactly "protocolo", so the two
                // differently named arguments of TransferirPedidoEntreCargas are left out of these
                // counts.
                if (p.name == QLatin1String("protocolo") && p.type.xmlName() == QLatin1String("Protocolos")) {
                    // The conditional picks the counter itself, and the increment then applies to
                    // it. A Protocolos outside the carga namespace goes to documentosArgs; the one
                    // expected there is the argument of BuscarDocumentacao, whose type lives in
                    // the Documentos namespace and has the single member Protocolo.
                    ++(p.type.type->clrNamespace == carga ? protocolosArgs : documentosArgs);
                    EXPECT_NE(s.name, QLatin1String("IMDFe")) << op.name;
                }
                // A stream has to be the only parameter of its operation, and the answer is always
                // a RetornoOfstring. Adding a second parameter next to a stream breaks the first
                // of these two checks.
                if (p.type.kind() == soap::TypeKind::Stream) {
                    uploads += qualified(s, op);
                    EXPECT_EQ(op.params.size(), 1u);
                    EXPECT_EQ(op.result.xmlName(), QLatin1String("RetornoOfstring"));
                }
                // Collects names that begin with a capital, the exception among the parameters.
                // front() needs a non-empty name. They are pinned because a tidy-up to lower case
                // would change the contract.
                if (p.name.front().isUpper()) withUpperCaseParams << p.name;
            }
            // The bool adds 0 or 1, which makes this a count of operations and not of parameters.
            protocolKeys += key;
            if (op.params.empty()) withoutParams += qualified(s, op);
            // Each operation falls into exactly one group, so the five figures below have to add
            // up to the number of operations: 97 + 11 + 6 + 36 + 38 = 188.
            ++results[resultKind(op)];
        }
    }
    // Fits the 36 pages counted below: 34 operations with the pair plus the two listed next, which
    // return a page without taking inicio and limite.
    EXPECT_EQ(paged, 34);
    EXPECT_EQ(pagesWithoutPair, words("INFe.BuscarNotasPorNumeroCarga ICargas.BuscarDetalhesValePedagio"));
    EXPECT_EQ(documentFormat, 17);
    EXPECT_EQ(protocolKeys, 94);
    EXPECT_EQ(protocolosArgs, 25);
    EXPECT_EQ(documentosArgs, 1);
    // Compared in the order of collection, services first and then operations within a service.
    // Moving an operation in a contract file can therefore fail here as well as in the test of the
    // operation names.
    EXPECT_EQ(uploads,
              words("ICTe.EnviarArquivoXMLCTe IMDFe.EnviarArquivoXMLMDFe INFe.EnviarStreamImagemCanhoto "
                    "INFe.EnviarArquivoXMLNFe INFe.EnviarStreamImagemOcorrencia INFe.EnviarXMLNotaFiscal"));
    EXPECT_EQ(withoutParams,
              words("ICargas.BuscarCargasPorTransportador ICargas.BuscarCargasAgrupadasAguardandoIntegracao "
                    "ICargas.BuscarCargasCanceladasPorTransportador ICargas.BuscarCargaPedidoDestinado"));
    EXPECT_EQ(results.value(QStringLiteral("RetornoOfboolean")), 97);
    EXPECT_EQ(results.value(QStringLiteral("RetornoOfstring")), 11);
    EXPECT_EQ(results.value(QStringLiteral("RetornoOfint")), 6);
    EXPECT_EQ(results.value(QStringLiteral("page")), 36);
    EXPECT_EQ(results.value(QStringLiteral("other")), 38);
    // The same capitalised name may occur in several operations, so duplicates go first. Sorting
    // then makes the comparison independent of where the operations stand. The sort is
    // case-sensitive, which places TokenXMLNotaFiscal before TokensXMLCtes because 'X' comes
    // before 's'.
    withUpperCaseParams.removeDuplicates();
    withUpperCaseParams.sort();
    EXPECT_EQ(
        withUpperCaseParams,
        words("Agrupador Averbacao Ctes ListaProtocoloCarga NumeroControle ObservacaoEncerramento "
              "Pedido ProtocoloCargas TokenXMLNotaFiscal TokensXMLCtes TokensXMLNotasFiscais ValePedagio"));
}

// Checks a choice of operations down to each parameter, in order. The rows cover the different
// kinds of argument: plain values, enumerations, objects, arrays, a stream and an empty list.
TEST(ContractData, TellingOperationsWithEveryParameter) {
    struct Case {
        const char* service;
        const char* op;
        const char* params; // name:xmlName:clrNamespace-or-empty
        // A null pointer means that the row makes no statement about the result type, and the
        // comparison is skipped.
        const char* result;
    } cases[] = {
        {"ICargas", "AdicionarCarga",
         "cargaIntegracao:CargaIntegracao:Dominio.ObjetosDeValor.WebService.Carga",
         "RetornoOfProtocolosVQbIXuKl"},
        {"ICTe", "BuscarCTes",
         "protocolo:Protocolos:Dominio.ObjetosDeValor.WebService.Carga "
         "tipoDocumentoRetorno:TipoDocumentoRetorno:Dominio.ObjetosDeValor.Embarcador.Enumeradores "
         "inicio:int: limite:int:",
         "RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU"},
        {"INFe", "VincularNotaFiscal",
         "protocolo:Protocolos:Dominio.ObjetosDeValor.WebService.Carga "
         "listaNotasFiscaisChaves:ArrayOfNotaFiscalChave:Dominio.ObjetosDeValor.Embarcador.NFe",
         "RetornoOfboolean"},
        {"INFe", "EnviarStreamImagemCanhoto", "imagem:StreamBody:message", "RetornoOfstring"},
        {"IMDFe", "AtualizarSituacaoMDFeAquaviario",
         "chaveMDFe:string: statusMDFe:StatusMDFe:Dominio.Enumeradores protocolo:string: "
         "dataEvento:dateTime: "
         "mensagemRetornoSefaz:string: motivo:string:",
         "RetornoOfboolean"},
        {"ICargas", "AverbarCarga",
         "protocoloIntegracaoCarga:int: codigoBooking:int: numeroBooking:string: codigoOrdemServico:int: "
         "numeroOrgemServico:string: forma:FormaAverbacaoCTE:Dominio.Enumeradores "
         "novoValorMercadoria:decimal:",
         "RetornoOfboolean"},
        {"ICargas", "AgruparCargas", "ProtocoloCargas:ArrayOfint:arrays", "RetornoOfint"},
        {"ICargas", "BuscarCargasPorTransportadorV2",
         "naoRetornarCargasComplementares:boolean:", "RetornoOfArrayOfCargaVQbIXuKl"},
        {"ICargas", "BuscarCargasPorTransportador", "", "RetornoOfArrayOfCargaVQbIXuKl"},
        {"ICTe", "VerificarSituacaoCTe", "chavesCTe:ArrayOfstring:arrays",
         "RetornoOfArrayOfSituacaoCTepIzbOyUQ"},
        {"ICTe", "IntegrarDadosCTesAnteriores",
         "protocolo:Protocolos:Dominio.ObjetosDeValor.WebService.Carga "
         "Ctes:ArrayOfCTe:Dominio.ObjetosDeValor.Embarcador.CTe",
         nullptr},
        {"ICTe", "IntegrarDadosCTeAnteriores", "dadosCtes:DadosCTes:Dominio.ObjetosDeValor.WebService.CTe",
         nullptr},
        {"ICargas", "TransferirPedidoEntreCargas",
         "protocoloOriginal:Protocolos:Dominio.ObjetosDeValor.WebService.Carga "
         "protocoloFinal:Protocolos:Dominio.ObjetosDeValor.WebService.Carga",
         nullptr},
        {"ICargas", "BuscarDocumentacao", "protocolo:Protocolos:Dominio.ObjetosDeValor.Embarcador.Documentos",
         nullptr},
        {"INFe", "SolicitarCancelamentoDoPedido",
         "protocoloIntegracaoPedido:int: motivoDoCancelamento:string:", nullptr},
        {"ICargas", "SolicitarCancelamentoDoPedido",
         "protocoloIntegracaoPedido:int: motivoDoCancelamento:string:", nullptr},
    };
    for (const Case& c : cases) {
        const ContractService* s = model().service(QLatin1String(c.service));
        // Found by a plain search over the operations. The assertion after the loop stops the test
        // if nothing matched, before op is dereferenced.
        const ContractOperation* op = nullptr;
        for (const ContractOperation& o : s->operations)
            if (o.name == QLatin1String(c.op)) op = &o;
        ASSERT_NE(op, nullptr) << c.op;
        QStringList params;
        // Builds the same notation as the table. A primitive has no ContractType behind it, so its
        // namespace part stays empty and the text ends in a colon: the int parameter inicio
        // becomes "inicio:int:", while an array of strings becomes
        // "chavesCTe:ArrayOfstring:arrays". Without the null check a primitive would be
        // dereferenced.
        for (const ContractParam& p : op->params)
            params << p.name + QLatin1Char(':') + p.type.xmlName() + QLatin1Char(':') +
                          (p.type.type ? p.type.type->clrNamespace : QString());
        EXPECT_EQ(params, words(c.params)) << c.op;
        if (c.result) {
            EXPECT_EQ(op->result.xmlName(), QLatin1String(c.result)) << c.op;
        }
    }
    // The operation both services carry returns the same type.
    auto result = [](const char* service) {
        for (const ContractOperation& o : model().service(QLatin1String(service))->operations)
            if (o.name == QLatin1String("SolicitarCancelamentoDoPedido")) return o.result.type;
        // The cast is needed for the return type of the lambda: a bare nullptr would be deduced as
        // a different type from the pointer returned inside the loop, and the code would not
        // compile. The table above has already asserted that both services carry the operation, so
        // the loop finds it.
        return static_cast<const ContractType*>(nullptr);
    };
    // Compares addresses. Two separate types of equal shape would not be enough; both operations
    // have to refer to the same object in the model.
    EXPECT_EQ(result("INFe"), result("ICargas"));
}

// Pins which parameters may be sent as nil although they are value types. The list is compared
// whole, so a parameter that gains or loses the mark fails, as does one that changes its type or
// its place in the order.
TEST(ContractData, ExactlyFourNillableValueParameters) {
    QStringList nullable;
    for (const ContractService& s : model().services())
        for (const ContractOperation& op : s.operations)
            for (const ContractParam& p : op.params)
                if (p.nullable)
                    nullable << s.name + QLatin1Char('.') + op.name + QLatin1Char('.') + p.name +
                                    QLatin1Char(':') + p.type.xmlName();
    EXPECT_EQ(nullable,
              words("INFe.EnviarImagemCanhoto.dataEntregaNotaCliente:dateTime "
                    "ICargas.BuscarCargasPorTransportadorV2.naoRetornarCargasComplementares:boolean "
                    "ICargas.AtualizarFaixaTemperatura.faixaInicial:decimal "
                    "ICargas.AtualizarFaixaTemperatura.faixaFinal:decimal"));
    // Counterpart to the two AtualizarFaixaTemperatura entries above: the faixa parameters of
    // CriarFaixaTemperatura are decimals too, but not nullable. The two operations look alike, and
    // copying the mark from one to the other would be an easy mistake.
    for (const ContractOperation& op : model().service(QStringLiteral("ICargas"))->operations)
        if (op.name == QLatin1String("CriarFaixaTemperatura"))
            for (const ContractParam& p : op.params)
                if (p.name.startsWith(QLatin1String("faixa"))) {
                    EXPECT_EQ(p.type.xmlName(), QLatin1String("decimal"));
                    EXPECT_FALSE(p.nullable);
                }
}

// Checks the central types at different depths: small ones by their full member list, large ones
// by number, first and last member and sort order. Together these catch most slips in a list of
// 269 members without repeating it here.
TEST(ContractData, CentralTypesMemberByMember) {
    const ContractType& protocolos = type(QStringLiteral("Protocolos"), carga);
    EXPECT_EQ(memberNames(protocolos),
              words("Destinatario ParametroIdentificacaoCliente RastreamentoPedido Remetente "
                    "protocoloIntegracaoCarga protocoloIntegracaoPedido"));
    // The bill of lading the services send: its members are not published, their number is.
    EXPECT_EQ(
        type(QStringLiteral("CTe"), QStringLiteral("Dominio.ObjetosDeValor.Embarcador.CTe")).members.size(),
        67u);
    // The same type name in another namespace, with one member in place of six. A lookup that
    // ignored the namespace would fail on one of the two checks.
    EXPECT_EQ(memberNames(type(QStringLiteral("Protocolos"),
                               QStringLiteral("Dominio.ObjetosDeValor.Embarcador.Documentos"))),
              words("Protocolo"));
    struct Case {
        const char* name;
        const char* ns;
        int members;
        const char* first;
        const char* last;
    } cases[] = {
        {"CargaIntegracao", "Dominio.ObjetosDeValor.WebService.Carga", 269, "AcondicionamentoCarga",
         "ZonaTransporte"},
        {"CTe", "Dominio.ObjetosDeValor.WebService.CTe", 127, "Afretamento", "XMLCancelamento"},
        {"NotaFiscal", "Dominio.ObjetosDeValor.Embarcador.NFe", 90, "AliquotaICMS", "VolumesTotal"},
        {"Pessoa", "Dominio.ObjetosDeValor.Embarcador.Pessoas", 43, "AdicionarComoOutroEndereco",
         "TipoPessoa"},
        {"Endereco", "Dominio.ObjetosDeValor.Embarcador.Localidade", 18, "Bairro", "UF"},
        {"Carga", "Dominio.ObjetosDeValor.WebService.Carga", 13, "CargaDePreCarga", "Veiculo"},
        {"CargaIntegracaoCompleta", "Dominio.ObjetosDeValor.WebService.Carga", 6, "DataCriacaoCarga",
         "Pedidos"},
        {"CargaSituacao", "Dominio.ObjetosDeValor.WebService.Carga", 4, "Mensagem", "SituacaoCarga"},
        {"CodigosIntegracao", "Dominio.ObjetosDeValor.WebService.Carga", 3, "CodigoIntegracaoFilial",
         "NumeroPedidoEmbarcador"},
        {"TokenNF", "Dominio.ObjetosDeValor.Embarcador.NFe", 3, "AverbacaoNF", "Token"},
        {"NotaFiscalChave", "Dominio.ObjetosDeValor.Embarcador.NFe", 4, "ChaveNFe",
         "TipoNotaFiscalIntegrada"},
        {"RetornoBooking", "Dominio.ObjetosDeValor.WebService.Carga", 4, "CodigoMensagem", "Status"},
    };
    for (const Case& c : cases) {
        const ContractType& t = type(QLatin1String(c.name), QLatin1String(c.ns));
        // These types have to be marked as not inferred. A type that carries the mark fails here
        // even if its members are right.
        EXPECT_FALSE(t.inferred) << c.name;
        // Has to be an ASSERT: front() and back() on an empty member list are undefined, and each
        // expected number is above zero, so the lines below run only when there are members. The
        // cast avoids comparing a signed with an unsigned number.
        ASSERT_EQ(int(t.members.size()), c.members) << c.name;
        EXPECT_EQ(t.members.front().name, QLatin1String(c.first)) << c.name;
        EXPECT_EQ(t.members.back().name, QLatin1String(c.last)) << c.name;
        QStringList sorted = memberNames(t);
        // Compares raw bytes, without locale or case folding, so all capitals come before all
        // small letters. That is why protocoloIntegracaoCarga stands after Remetente in
        // Protocolos: 'R' is 0x52 and 'p' is 0x70. A locale-aware sort would give a different
        // order and report correct data as wrong.
        std::sort(sorted.begin(), sorted.end(),
                  [](const QString& a, const QString& b) { return a.toLatin1() < b.toLatin1(); });
        EXPECT_EQ(memberNames(t), sorted) << c.name << ": members are not in byte-wise order";
    }
}

// Checks the type, its namespace and the flags of selected members. Some rows come in pairs that
// are easy to mix up: in BookingPortageFreight PortOfLoading and VoyageNo are strings, while in
// BookingPortageRoutingInformation the same names are a dateTime and an int.
TEST(ContractData, MemberTypesAndFlags) {
    struct Case {
        const char* type;
        const char* ns;
        const char* member;
        const char* xmlType;
        const char* typeNs; // empty for primitives
        // A bit mask written as a number. The Booking test below shows that soap::Nillable is 4,
        // so 5 is nillable plus the bit of value 1, and 4 is nillable alone. Value types can have
        // either form: the int CFOP has 1, whereas the boolean ExecaoCab has 5.
        int flags;
    } cases[] = {
        {"CargaIntegracao", "Dominio.ObjetosDeValor.WebService.Carga", "ExecaoCab", "boolean", "", 5},
        {"CargaIntegracao", "Dominio.ObjetosDeValor.WebService.Carga", "AcondicionamentoCarga",
         "AcondicionamentoCarga", "Dominio.ObjetosDeValor.Embarcador.Enumeradores", 5},
        {"CargaIntegracao", "Dominio.ObjetosDeValor.WebService.Carga", "CFOP", "int", "", 1},
        {"CargaIntegracao", "Dominio.ObjetosDeValor.WebService.Carga", "ProtocoloCotacao", "long", "", 1},
        {"CargaIntegracao", "Dominio.ObjetosDeValor.WebService.Carga", "NumeroCarga", "string", "", 5},
        {"CargaIntegracao", "Dominio.ObjetosDeValor.WebService.Carga", "Remetente", "Pessoa",
         "Dominio.ObjetosDeValor.Embarcador.Pessoas", 5},
        {"CargaIntegracao", "Dominio.ObjetosDeValor.WebService.Carga", "NotasFiscais", "ArrayOfNotaFiscal",
         "Dominio.ObjetosDeValor.Embarcador.NFe", 5},
        {"CargaIntegracao", "Dominio.ObjetosDeValor.WebService.Carga", "CTes", "ArrayOfCTe",
         "Dominio.ObjetosDeValor.Embarcador.CTe", 5},
        {"CargaIntegracao", "Dominio.ObjetosDeValor.WebService.Carga", "DiasRestricaoEntrega",
         "ArrayOfDiaSemana", "Dominio.ObjetosDeValor.Embarcador.Enumeradores", 5},
        {"CargaIntegracao", "Dominio.ObjetosDeValor.WebService.Carga", "Filial", "Filial",
         "Dominio.ObjetosDeValor.Embarcador.Filial", 5},
        {"CargaIntegracao", "Dominio.ObjetosDeValor.WebService.Carga", "CubagemTotal", "decimal", "", 1},
        {"CTe", "Dominio.ObjetosDeValor.WebService.CTe", "CentroResultado", "CentroResultado",
         "Dominio.ObjetosDeValor.Embarcador.ConfiguracaoContabil", 5},
        {"CTe", "Dominio.ObjetosDeValor.WebService.CTe", "ObservacoesContribuinte", "ArrayOfObservacao",
         "Dominio.ObjetosDeValor.CTe", 5},
        {"CTe", "Dominio.ObjetosDeValor.WebService.CTe", "StatusMDFeVinculado", "StatusMDFe",
         "Dominio.Enumeradores", 1},
        {"CTe", "Dominio.ObjetosDeValor.WebService.CTe", "ProtocolosDePedidos", "ArrayOfint", "arrays", 5},
        {"Pessoa", "Dominio.ObjetosDeValor.Embarcador.Pessoas", "ExigeAgendamento", "boolean", "", 5},
        {"Pessoa", "Dominio.ObjetosDeValor.Embarcador.Pessoas", "MesoRegiao", "MesoRegiao",
         "Dominio.ObjetosDeValor.WebService", 5},
        {"Pessoa", "Dominio.ObjetosDeValor.Embarcador.Pessoas", "IndicadorIE", "IndicadorIE",
         "Dominio.ObjetosDeValor.Embarcador.Enumeradores", 5},
        {"Pessoa", "Dominio.ObjetosDeValor.Embarcador.Pessoas", "TipoPessoa", "TipoPessoa",
         "Dominio.Enumeradores", 1},
        {"NotaFiscal", "Dominio.ObjetosDeValor.Embarcador.NFe", "ClassificacaoNFe", "ClassificacaoNFe",
         "Dominio.ObjetosDeValor.Embarcador.Enumeradores", 5},
        {"NotaFiscal", "Dominio.ObjetosDeValor.Embarcador.NFe", "Produtos", "ArrayOfProduto",
         "Dominio.ObjetosDeValor.Embarcador.Pedido", 5},
        {"Endereco", "Dominio.ObjetosDeValor.Embarcador.Localidade", "Cidade", "Localidade",
         "Dominio.ObjetosDeValor", 5},
        {"Endereco", "Dominio.ObjetosDeValor.Embarcador.Localidade", "Latitude", "string", "", 5},
        {"Booking", "Dominio.ObjetosDeValor.WebService.Carga", "ModeOfTransport", "int", "", 0},
        {"Booking", "Dominio.ObjetosDeValor.WebService.Carga", "Status", "BookingStatus",
         "Dominio.ObjetosDeValor.WebService.Carga", 4},
        {"BookingPortageFreight", "Dominio.ObjetosDeValor.WebService.Carga", "PortOfLoading", "string", "",
         4},
        {"BookingPortageFreight", "Dominio.ObjetosDeValor.WebService.Carga", "VoyageNo", "string", "", 4},
        {"BookingPortageFreight", "Dominio.ObjetosDeValor.WebService.Carga", "CargoDeadline", "dateTime", "",
         0},
        {"BookingPortageRoutingInformation", "Dominio.ObjetosDeValor.WebService.Carga", "PortOfLoading",
         "dateTime", "", 0},
        {"BookingPortageRoutingInformation", "Dominio.ObjetosDeValor.WebService.Carga", "VoyageNo", "int", "",
         0},
        {"RetornoOfboolean", "VAV.WebService", "Objeto", "boolean", "", 1},
        {"RetornoOfStatusMDFeCgwIm_SdB", "VAV.WebService", "Objeto", "StatusMDFe", "Dominio.Enumeradores", 1},
        {"RetornoOfstring", "VAV.WebService", "Objeto", "string", "", 5},
        {"RetornoOfCTepIzbOyUQ", "VAV.WebService", "Objeto", "CTe", "Dominio.ObjetosDeValor.WebService.CTe",
         5},
        {"RetornoOfCTe_S2VakUsz", "VAV.WebService", "Objeto", "CTe", "Dominio.ObjetosDeValor.Embarcador.CTe",
         5},
        {"RetornoOfCargapqvO6z3K", "VAV.WebService", "Objeto", "Carga",
         "Dominio.ObjetosDeValor.WebService.Carga.Resumo", 5},
        {"RetornoOfArrayOfCargaVQbIXuKl", "VAV.WebService", "Objeto", "ArrayOfCarga",
         "Dominio.ObjetosDeValor.WebService.Carga", 5},
        {"RetornoOfint", "VAV.WebService", "CodigoMensagem", "int", "", 1},
        {"RetornoOfint", "VAV.WebService", "DataRetorno", "string", "", 5},
        {"RetornoOfint", "VAV.WebService", "Status", "boolean", "", 1},
        {"PaginacaoOfCTepIzbOyUQ", "VAV.WebService", "Itens", "ArrayOfCTe",
         "Dominio.ObjetosDeValor.WebService.CTe", 5},
        {"PaginacaoOfint", "VAV.WebService", "Itens", "ArrayOfint", "arrays", 5},
        {"PaginacaoOfint", "VAV.WebService", "NumeroTotalDeRegistro", "int", "", 1},
        {"RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU", "VAV.WebService", "Objeto", "PaginacaoOfCTepIzbOyUQ",
         "VAV.WebService", 5},
    };
    for (const Case& c : cases) {
        const ContractMember& m =
            member(type(QLatin1String(c.type), QLatin1String(c.ns)), QLatin1String(c.member));
        // The XML name alone does not identify a type. RetornoOfCTepIzbOyUQ and
        // RetornoOfCTe_S2VakUsz both hold an Objeto whose type is called CTe, and the namespace
        // compared in the next check is what separates them. The same goes for the Carga inside
        // RetornoOfCargapqvO6z3K, which belongs to the Resumo namespace.
        EXPECT_EQ(m.type.xmlName(), QLatin1String(c.xmlType)) << c.type << "." << c.member;
        EXPECT_EQ(m.type.type ? m.type.type->clrNamespace : QString(), QLatin1String(c.typeNs))
            << c.type << "." << c.member;
        EXPECT_EQ(m.flags, c.flags) << c.type << "." << c.member;
    }
    // The envelope and the page are checked in full on one example each. In RetornoOfint the
    // Objeto member carries the actual result, next to the code, date, message and status; in a
    // page the items stand beside the total number of records.
    EXPECT_EQ(memberNames(type(QStringLiteral("RetornoOfint"), QStringLiteral("VAV.WebService"))),
              words("CodigoMensagem DataRetorno Mensagem Objeto Status"));
    EXPECT_EQ(memberNames(type(QStringLiteral("PaginacaoOfint"), QStringLiteral("VAV.WebService"))),
              words("Itens NumeroTotalDeRegistro"));
}

// The exception to the sorted members checked above: these ten types keep the order in which they
// are declared. Booking starts with ProtocolReferenceIntegration, ahead of ClientReference, so
// applying the byte-wise order to this family would break it.
TEST(ContractData, BookingFamilyKeepsItsDeclaredOrderAndFlags) {
    struct Case {
        const char* name;
        const char* members;
    } cases[] = {
        {"Booking", "ProtocolReferenceIntegration ClientReference Reference ModeOfTransport TypeOfTransport "
                    "Status Portage Container"},
        {"BookingStatus", "ShipmentStatus StatusMaritme StatusAir"},
        {"BookingStatusMaritme", "StatusCode StatusDateTime UTCTimeDifference StatusLocation StatusRemarks"},
        {"BookingStatusAir", "StatusCode StatusDateTime UTCTimeDifference StatusLocation"},
        {"BookingPortage", "Freight RoutingInformation CargoDetails"},
        {"BookingPortageFreight", "BookingDate BookingNumber Despachante PortOfLoading PortOfLoadingETS "
                                  "PortOfDischargeETA RevisionOfDeparture Departure "
                                  "RevisionArrival FinalArrival GateOutDestination ShippingLineSCACCode "
                                  "OceanBLNo VoyageNo VesselName ShipmentMovement "
                                  "CargoDeadline DraftDeadline"},
        {"BookingPortageRoutingInformation", "RoutingCode VoyageNo VesselName PortOfoadingLocation "
                                             "PortOfLoading PortOfDischargLocation PortOfDischarge"},
        {"BookingPortageCargoDetails", "TotalNumberOfPackages"},
        {"BookingContainer", "ContainerDetails"},
        {"BookingContainerDetails",
         "EmptyGate TerminalName ContainerAtCY ContainerNumber SealNumber EmptyGateInDestination"},
    };
    int strings = 0, objects = 0, ints = 0, dateTimes = 0;
    for (const Case& c : cases) {
        const ContractType& t = type(QLatin1String(c.name), carga);
        // The kind sets the family apart from ordinary complex types, although isComplex() holds
        // for both. A type declared as plain complex fails here even if its members are the same.
        EXPECT_EQ(t.kind, DeclKind::Booking);
        EXPECT_EQ(memberNames(t), words(c.members)) << c.name;
        for (const ContractMember& m : t.members) {
            // No member of the family carries the Optional flag, unlike members such as
            // CargaIntegracao.CFOP. What remains depends on the kind alone and is checked in the
            // switch.
            EXPECT_EQ(m.flags & soap::Optional, 0) << c.name << "." << m.name;
            // Strings and objects have to be nillable and nothing else, ints and dateTimes have to
            // have no flag at all. The comparisons use the whole mask, not a single bit, so an
            // additional flag fails as well.
            switch (m.type.kind()) {
            case soap::TypeKind::String:
                ++strings;
                EXPECT_EQ(m.flags, soap::Nillable);
                break;
            case soap::TypeKind::Complex:
                ++objects;
                EXPECT_EQ(m.flags, soap::Nillable);
                break;
            case soap::TypeKind::Int:
                ++ints;
                EXPECT_EQ(m.flags, 0);
                break;
            case soap::TypeKind::DateTime:
                ++dateTimes;
                EXPECT_EQ(m.flags, 0);
                break;
            // A member of another kind, such as a boolean or a decimal, has no rule here and is
            // reported. Adding one to the family needs a case of its own and a total below.
            default:
                ADD_FAILURE() << c.name << "." << m.name;
            }
        }
    }
    // The totals catch a member that changes from one kind to another with the flags that suit its
    // new kind, which the switch would accept. They add up to 22 + 9 + 8 + 17 = 56, the number of
    // names in the table: 8 + 3 + 5 + 4 + 3 + 18 + 7 + 1 + 1 + 6.
    EXPECT_EQ(strings, 22);
    EXPECT_EQ(objects, 9);
    EXPECT_EQ(ints, 8);
    EXPECT_EQ(dateTimes, 17);
}

// Protects unusual spellings from being tidied up. The names have to stay exactly as they are in
// the contract, so a changed letter in one of them fails here with the name in the message.
TEST(ContractData, NamesLetterForLetter) {
    struct Case {
        const char* type;
        const char* ns;
        const char* member;
    } cases[] = {
        {"CTe", "Dominio.ObjetosDeValor.WebService.CTe", "InticativoRetencaoIss"},
        {"CTe", "Dominio.ObjetosDeValor.WebService.CTe", "FlagIsendoContribuicoes"},
        {"NotaFiscal", "Dominio.ObjetosDeValor.Embarcador.NFe", "DataHoraCriacaoEmbrcador"},
        {"Pessoa", "Dominio.ObjetosDeValor.Embarcador.Pessoas", "ExigirNumeroNumeroReferenciaCliente"},
        {"CargaIntegracao", "Dominio.ObjetosDeValor.WebService.Carga", "ExecaoCab"},
        {"BookingStatus", "Dominio.ObjetosDeValor.WebService.Carga", "StatusMaritme"},
        {"BookingPortageRoutingInformation", "Dominio.ObjetosDeValor.WebService.Carga",
         "PortOfoadingLocation"},
        {"BookingPortageRoutingInformation", "Dominio.ObjetosDeValor.WebService.Carga",
         "PortOfDischargLocation"},
        {"GrupoPessoa", "Dominio.ObjetosDeValor.Embarcador.Pessoas", "TiposOperacaoes"},
    };
    // The value returned by member() does not matter; what counts is that neither the type nor the
    // member lookup throws.
    for (const Case& c : cases)
        EXPECT_NO_THROW(member(type(QLatin1String(c.type), QLatin1String(c.ns)), QLatin1String(c.member)))
            << c.member;
    // StatusMaritme is checked above as a member; this is the type that carries the same spelling
    // in its own name.
    EXPECT_NE(model().find(QStringLiteral("BookingStatusMaritme"), carga), nullptr);
    // These enumerations all live in the Embarcador.Enumeradores namespace, which the loop below
    // fills in, so the table does without a namespace column. A value from another namespace would
    // need one.
    struct Value {
        const char* enumeration;
        const char* value;
    } values[] = {
        {"SituacaoCarga", "PendeciaDocumentos"},
        {"SituacaoFilial", "SemSitaucao"},
        {"SituacaoFilial", "RecibidoDeMRDR"},
        {"SituacaoDigitalizacaoCanhoto", "AgAprovocao"},
        {"StatusTitulo", "Atrazada"},
        {"SituacaoFatura", "EmAntamento"},
        {"ParametroRateioFormula", "todos"},
        {"ParametroRateioFormula", "peso"},
        {"ParametroRateioFormula", "distancia"},
    };
    for (const Value& v : values)
        EXPECT_TRUE(type(QLatin1String(v.enumeration),
                         QStringLiteral("Dominio.ObjetosDeValor.Embarcador.Enumeradores"))
                        .values.contains(QLatin1String(v.value)))
            << v.enumeration << "." << v.value;
    const QString cte = QStringLiteral("Dominio.ObjetosDeValor.WebService.CTe");
    // UnidadeMedida names two unrelated declarations, an enumeration here and a complex type in
    // the Embarcador.CTe namespace just below. Checking the kind of both makes sure that neither
    // lookup returns the other one.
    EXPECT_EQ(model().find(QStringLiteral("UnidadeMedida"), QStringLiteral("Dominio.Enumeradores"))->kind,
              DeclKind::Enumeration);
    EXPECT_EQ(
        model()
            .find(QStringLiteral("UnidadeMedida"), QStringLiteral("Dominio.ObjetosDeValor.Embarcador.CTe"))
            ->kind,
        DeclKind::Complex);
    // Its namespace ends in Enumerador, in the singular, and holds this one type, in line with the
    // single enumeration counted for it in TypesByNamespace. Moving it to one of the larger
    // enumeration namespaces would break both tests.
    EXPECT_NE(
        model().find(QStringLiteral("OrgaoEmissorRG"), QStringLiteral("Dominio.ObjetosDeValor.Enumerador")),
        nullptr);
}

TEST(ContractData, CentralEnumerations) {
    struct Case {
        const char* name;
        const char* ns;
        const char* values;
    } cases[] = {
        {"TipoDocumentoRetorno", "Dominio.ObjetosDeValor.Embarcador.Enumeradores", "Nenhum PDF XML Todos"},
        {"SituacaoCarga", "Dominio.ObjetosDeValor.Embarcador.Enumeradores",
         "NaLogistica Nova CalculoFrete AgTransportador AgNFe PendeciaDocumentos AgImpressaoDocumentos "
         "ProntoTransporte "
         "EmTransporte LiberadoPagamento Encerrada Cancelada AgIntegracao EmTransbordo Anulada Todas "
         "PermiteCTeManual"},
        {"SituacaoCancelamentoCarga", "Dominio.ObjetosDeValor.Embarcador.Enumeradores",
         "AgConfirmacao EmCancelamento Cancelada RejeicaoCancelamento Anulada Reprovada AgCancelamentoMDFe "
         "AgCancelamentoAverbacaoMDFe AgCancelamentoCTe AgCancelamentoAverbacaoCTe AgIntegracao "
         "FinalizandoCancelamento "
         "AgAprovacaoSolicitacao SolicitacaoReprovada"},
        {"SituacaoCTeSefaz", "Dominio.ObjetosDeValor.Embarcador.Enumeradores",
         "Autorizada Cancelada Denegada Rejeitada Pendente Enviada Inutilizada EmDigitacao EmCancelamento "
         "EmInutilizacao "
         "Anulado AguardandoAssinatura AguardandoAssinaturaCancelamento AguardandoAssinaturaInutilizacao "
         "AguardandoEmissaoEmail AguardandoNFSe ContingenciaFSDA AnuladoGerencialmente"},
        {"SituacaoNFeSefaz", "Dominio.ObjetosDeValor.Embarcador.Enumeradores",
         "Autorizada Cancelada Denegada"},
        {"StatusMDFe", "Dominio.Enumeradores",
         "Todos EmDigitacao Pendente Enviado Autorizado EmEncerramento Encerrado EmCancelamento Cancelado "
         "Rejeicao "
         "EmitidoContingencia AguardandoCompraValePedagio EventoInclusaoMotoristaEnviado"},
        {"StatusNfe", "Dominio.ObjetosDeValor.Embarcador.Enumeradores", "Autorizado Cancelado"},
        {"RetornoSolicitacaoCancelamento", "Dominio.ObjetosDeValor.Embarcador.Enumeradores",
         "Cancelada EmCancelamento CancelamentoRejeitado AguardandoAprovacao"},
        {"SituacaoCanhoto", "Dominio.ObjetosDeValor.Embarcador.Enumeradores",
         "Todas Pendente Justificado RecebidoFisicamente Extraviado EntregueMotorista EnviadoCliente "
         "RecebidoCliente Cancelado"},
        {"TipoModal", "Dominio.ObjetosDeValor.Embarcador.Enumeradores",
         "Todos Rodoviario Aereo Aquaviario Ferroviario Dutoviario Multimodal"},
        {"TipoCTE", "Dominio.Enumeradores", "Todos Normal Complemento Anulacao Substituto"},
        {"TipoTomador", "Dominio.Enumeradores",
         "NaoInformado Remetente Expedidor Recebedor Destinatario Intermediario Outros"},
        {"TipoPagamento", "Dominio.Enumeradores", "Pago A_Pagar Outros"},
        {"TipoPessoa", "Dominio.Enumeradores", "Fisica Juridica"},
        {"TipoServicoCarga", "Dominio.ObjetosDeValor.Embarcador.Enumeradores",
         "Normal SubContratada NormalESubContratada Redespacho RedespachoIntermediario SVMProprio "
         "SVMTerceiro Feeder NaoInformado"},
        {"TipoNotaFiscalIntegrada", "Dominio.ObjetosDeValor.Embarcador.Enumeradores",
         "Faturamento RemessaPallet"},
        {"DiaSemana", "Dominio.ObjetosDeValor.Embarcador.Enumeradores",
         "Domingo Segunda Terca Quarta Quinta Sexta Sabado"},
    };
    for (const Case& c : cases) {
        const ContractType& t = type(QLatin1String(c.name), QLatin1String(c.ns));
        // A comparison of whole lists, so a value that is added, dropped, renamed or moved is
        // noticed.
        EXPECT_EQ(t.values, words(c.values)) << c.name;
        EXPECT_FALSE(t.inferred) << c.name;
    }
}

// Feeds the parser small faulty texts and checks that each is refused with a message that helps to
// find the place. Each row breaks one rule: a member type that does not exist, a type declared
// twice, a nullable mark on a string, an array without an item type, a repeated value, an unknown
// keyword and a repeated member.
TEST(ContractData, FaultsInContractFilesNameFileAndLine) {
    struct Case {
        const char* text;
        // A part of the expected message, not the whole. For ArrayOfNothing it shows that the item
        // type is taken from the array's own name, by dropping "ArrayOf" and looking for Nothing.
        // The last row leaves the position out and checks the reason alone.
        const char* message;
    } cases[] = {
        {"complex A = B:Missing", "t.txt:2: unknown type Missing"},
        {"complex A = X\ncomplex A = Y", "t.txt:3: type A declared twice"},
        {"complex A = N:string?", "t.txt:2: member N: only value types"},
        {"array ArrayOfNothing", "t.txt:2: ArrayOfNothing: no item type Nothing"},
        {"enum E = A A", "t.txt:2: enumeration E repeats a value"},
        {"thing A = B", "t.txt:2: unknown declaration"},
        {"complex A = X Y X", "member X repeated"},
    };
    for (const Case& c : cases) {
        try {
            ContractModel::parse({{QStringLiteral("t.txt"), QByteArray("ns N.S\n") + c.text}});
            // Reached only when parse() accepted the text, which counts as a failure. The faulty
            // text is printed because the rows have no other name.
            ADD_FAILURE() << c.text;
        } catch (const soap::SoapError& e) {
            // Looks for the expected part anywhere in the message, so wording around it may change
            // without breaking the test. Only soap::SoapError is caught; an exception of another
            // type leaves the loop and fails the test.
            EXPECT_TRUE(e.message().contains(QLatin1String(c.message))) << e.message().toStdString();
        }
    }
}
