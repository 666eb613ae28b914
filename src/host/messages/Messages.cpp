// The host's texts, one row per message, one column per language.
#include "hostmessages/Messages.h"

#include <array>

namespace hostmsg {

namespace {

// One message in its three languages. Rows are found by id, so their order is free, but their
// number must equal Msg::Count or the build stops. A new language needs a column here, a Language
// value, a wider range in setLanguage and languageAmong, and a branch in text().
struct Row {
    Msg id;
    // UTF-8, like the other two columns. A mark such as %2 stands for the second argument of
    // text() in every column, so a translation may move or repeat marks but must not renumber
    // them.
    const char* portuguese;
    const char* spanish;
    // Chosen only when the current language is English; no column falls back to another, so each
    // needs its own text.
    const char* english;
};

// clang-format off
const Row rows[] = {
{Msg::UsageAll,
 "uso: zanto-host COMANDO [opções]\n"
 "  init --db PASTA [--scale N] [--seed S]     cria uma base do host com dados de demonstração\n"
 "                                             (N de 1 a %1; %2 clientes por unidade)\n"
 "  info --db PASTA                            vincula o módulo e mostra a que ele está vinculado\n"
 "  mirror --db PASTA --layout NOME --invoices N,N,... [--text ARQUIVO] [--pdf ARQUIVO] [--preview]\n"
 "         [--numero-controle N]               imprime espelhos de notas\n"
 "  report --db PASTA [--region-team TEXTO] [--agent N] [--client N] [--client-type N]\n"
 "         [--order 0|1|2] [--pdf ARQUIVO] [--xlsx ARQUIVO]\n"
 "                                             o relatório de clientes por agente, sem tela\n"
 "  gui --db PASTA                             a janela do host (precisa de uma tela)\n"
 "  soap list | soap wsdl SERVIÇO | soap request SERVIÇO.OPERAÇÃO\n"
 "info, mirror, report e gui aceitam também --user NOME e --company N\n"
 "todos aceitam --language 1|2|3 (1 português, 2 espanhol, 3 inglês) e --module CAMINHO\n"
 "(padrão: libzanto_module.so ao lado do zanto-host)\n",
 "uso: zanto-host COMANDO [opciones]\n"
 "  init --db CARPETA [--scale N] [--seed S]   crea una base del host con datos de demostración\n"
 "                                             (N de 1 a %1; %2 clientes por unidad)\n"
 "  info --db CARPETA                          vincula el módulo y muestra a qué está vinculado\n"
 "  mirror --db CARPETA --layout NOMBRE --invoices N,N,... [--text ARCHIVO] [--pdf ARCHIVO]\n"
 "         [--preview] [--numero-controle N]   imprime espejos de facturas\n"
 "  report --db CARPETA [--region-team TEXTO] [--agent N] [--client N] [--client-type N]\n"
 "         [--order 0|1|2] [--pdf ARCHIVO] [--xlsx ARCHIVO]\n"
 "                                             el informe de clientes por agente, sin pantalla\n"
 "  gui --db CARPETA                           la ventana del host (necesita una pantalla)\n"
 "  soap list | soap wsdl SERVICIO | soap request SERVICIO.OPERACIÓN\n"
 "info, mirror, report y gui aceptan también --user NOMBRE y --company N\n"
 "todos aceptan --language 1|2|3 (1 portugués, 2 español, 3 inglés) y --module RUTA\n"
 "(por omisión: libzanto_module.so junto a zanto-host)\n",
 "usage: zanto-host COMMAND [options]\n"
 "  init --db DIR [--scale N] [--seed S]       create a host database with demo data\n"
 "                                             (N from 1 to %1; %2 clients per unit)\n"
 "  info --db DIR                              bind the module and show what it is bound to\n"
 "  mirror --db DIR --layout NAME --invoices N,N,... [--text FILE] [--pdf FILE] [--preview]\n"
 "         [--numero-controle N]               print invoice mirrors\n"
 "  report --db DIR [--region-team TEXT] [--agent N] [--client N] [--client-type N]\n"
 "         [--order 0|1|2] [--pdf FILE] [--xlsx FILE]\n"
 "                                             the clients-per-agent report, without a screen\n"
 "  gui --db DIR                               the host's window (needs a display)\n"
 "  soap list | soap wsdl SERVICE | soap request SERVICE.OPERATION\n"
 "info, mirror, report and gui also take --user NAME and --company N\n"
 "every command takes --language 1|2|3 (1 Portuguese, 2 Spanish, 3 English) and --module PATH\n"
 "(default: libzanto_module.so beside zanto-host)\n"},
{Msg::UsageInit,
 "uso: zanto-host init --db PASTA [--scale N] [--seed S]   (N de 1 a %1)",
 "uso: zanto-host init --db CARPETA [--scale N] [--seed S]   (N de 1 a %1)",
 "usage: zanto-host init --db DIR [--scale N] [--seed S]   (N from 1 to %1)"},
{Msg::UsageInfo,
 "uso: zanto-host info --db PASTA [--user NOME] [--company N] [--language 1|2|3] [--module CAMINHO]",
 "uso: zanto-host info --db CARPETA [--user NOMBRE] [--company N] [--language 1|2|3] [--module RUTA]",
 "usage: zanto-host info --db DIR [--user NAME] [--company N] [--language 1|2|3] [--module PATH]"},
{Msg::UsageMirror,
 "uso: zanto-host mirror --db PASTA --layout morvane|bremoza|quintavell|pelor|dravolin "
 "--invoices N,N,... [--text ARQUIVO] [--pdf ARQUIVO] [--preview] [--numero-controle N]",
 "uso: zanto-host mirror --db CARPETA --layout morvane|bremoza|quintavell|pelor|dravolin "
 "--invoices N,N,... [--text ARCHIVO] [--pdf ARCHIVO] [--preview] [--numero-controle N]",
 "usage: zanto-host mirror --db DIR --layout morvane|bremoza|quintavell|pelor|dravolin "
 "--invoices N,N,... [--text FILE] [--pdf FILE] [--preview] [--numero-controle N]"},
{Msg::UsageReport,
 "uso: zanto-host report --db PASTA [--region-team TEXTO] [--agent N] [--client N] [--client-type N] "
 "[--order 0|1|2] [--pdf ARQUIVO] [--xlsx ARQUIVO]",
 "uso: zanto-host report --db CARPETA [--region-team TEXTO] [--agent N] [--client N] [--client-type N] "
 "[--order 0|1|2] [--pdf ARCHIVO] [--xlsx ARCHIVO]",
 "usage: zanto-host report --db DIR [--region-team TEXT] [--agent N] [--client N] [--client-type N] "
 "[--order 0|1|2] [--pdf FILE] [--xlsx FILE]"},
{Msg::UsageGui,
 "uso: zanto-host gui --db PASTA [--user NOME] [--company N] [--language 1|2|3] [--module CAMINHO]",
 "uso: zanto-host gui --db CARPETA [--user NOMBRE] [--company N] [--language 1|2|3] [--module RUTA]",
 "usage: zanto-host gui --db DIR [--user NAME] [--company N] [--language 1|2|3] [--module PATH]"},
{Msg::UsageSoap,
 "uso: zanto-host soap list | wsdl SERVIÇO | request SERVIÇO.OPERAÇÃO",
 "uso: zanto-host soap list | wsdl SERVICIO | request SERVICIO.OPERACIÓN",
 "usage: zanto-host soap list | wsdl SERVICE | request SERVICE.OPERATION"},
{Msg::UnknownCommand,
 "comando desconhecido: %1", "comando desconocido: %1", "unknown command %1"},
{Msg::OptionUnknown,
 "opção desconhecida: %1", "opción desconocida: %1", "unknown option %1"},
{Msg::OptionMissingValue,
 "falta o valor de %1", "falta el valor de %1", "option %1 needs a value"},
{Msg::OptionEmptyValue,
 "%1 não aceita um valor vazio", "%1 no acepta un valor vacío", "option %1 takes no empty value"},
{Msg::OptionNotWhole,
 "%1 espera um número inteiro, não \"%2\"", "%1 espera un número entero, no \"%2\"",
 "option %1 takes a whole number, not \"%2\""},
{Msg::OptionNotANumber,
 "%1 espera um número, não \"%2\"", "%1 espera un número, no \"%2\"",
 "option %1 takes a number, not \"%2\""},
{Msg::OptionOutOfRange,
 "%1 vai de %3 a %4, não \"%2\"", "%1 va de %3 a %4, no \"%2\"",
 "option %1 takes %3 to %4, not \"%2\""},
{Msg::OptionRepeated,
 "%1 foi dado duas vezes", "%1 se dio dos veces", "option %1 was given twice"},
{Msg::OptionRequired,
 "falta %1", "falta %1", "option %1 is required"},
{Msg::OptionUnexpected,
 "palavra inesperada: %1", "palabra inesperada: %1", "unexpected word %1"},
{Msg::OptionOneLine,
 "%1 aceita uma linha só", "%1 acepta una sola línea", "option %1 takes one line"},
{Msg::InitCreated,
 "%1 criada (escala %2, semente %3)", "%1 creada (escala %2, semilla %3)",
 "created %1 (scale %2, seed %3)"},
{Msg::InitRows,
 "  %1: %2 linhas", "  %1: %2 filas", "  %1: %2 rows"},
{Msg::InitNotEmpty,
 "%1 não está vazia: o init cria uma base nova numa pasta vazia ou inexistente",
 "%1 no está vacía: init crea una base nueva en una carpeta vacía o inexistente",
 "%1 is not empty: init creates a new database in an empty or new folder"},
{Msg::InitProgressClients, "clientes", "clientes", "clients"},
{Msg::InitProgressInvoices, "notas", "facturas", "invoices"},
{Msg::DatabaseMissing,
 "não há base em %1 (crie-a com: zanto-host init --db %1)",
 "no hay base en %1 (créela con: zanto-host init --db %1)",
 "no database at %1 (create it with: zanto-host init --db %1)"},
{Msg::DatabaseIsAFile,
 "--db %1 é um arquivo, não uma pasta de base", "--db %1 es un archivo, no una carpeta de base",
 "--db %1 is a file, not a database folder"},
{Msg::DatabaseUnfinished,
 "a base em %1 está incompleta: o init que a criava não terminou; crie-a de novo com: "
 "zanto-host init --db %1",
 "la base en %1 está incompleta: el init que la creaba no terminó; créela de nuevo con: "
 "zanto-host init --db %1",
 "the database at %1 is incomplete: the init that was creating it did not finish; create it again "
 "with: zanto-host init --db %1"},
{Msg::DatabaseBeingCreated,
 "a base em %1 está sendo criada por outro init; espere que ele termine",
 "la base en %1 está siendo creada por otro init; espere a que termine",
 "the database at %1 is being created by another init; wait for it to finish"},
{Msg::ModuleCannotLoad,
 "não foi possível carregar o módulo %1: %2", "no se pudo cargar el módulo %1: %2",
 "cannot load the module %1: %2"},
{Msg::ModuleMissingExport,
 "o módulo %1 não exporta %2", "el módulo %1 no exporta %2", "the module %1 does not export %2"},
{Msg::ReportNothingToWrite,
 "nada a gravar: dê --pdf ARQUIVO e/ou --xlsx ARQUIVO",
 "nada que grabar: dé --pdf ARCHIVO y/o --xlsx ARCHIVO",
 "nothing to write: give --pdf FILE and/or --xlsx FILE"},
{Msg::GuiNeedsDisplay,
 "%1 precisa de uma tela: defina DISPLAY (ou WAYLAND_DISPLAY) e rode de novo",
 "%1 necesita una pantalla: defina DISPLAY (o WAYLAND_DISPLAY) y ejecútelo de nuevo",
 "%1 needs a display: set DISPLAY (or WAYLAND_DISPLAY) and run it again"},
{Msg::DisplayUnreachable,
 "%1 precisa de uma tela, mas a tela %2 não responde",
 "%1 necesita una pantalla, pero la pantalla %2 no responde",
 "%1 needs a display, but display %2 does not answer"},
{Msg::MirrorUnknownLayout,
 "--layout %1: modelo desconhecido ou ausente no módulo",
 "--layout %1: modelo desconocido o ausente en el módulo",
 "--layout %1: unknown layout, or missing from the module"},
{Msg::MirrorNoSession,
 "nenhuma sessão do host disponível", "ninguna sesión del host disponible", "no host session available"},
{Msg::MirrorBadInvoice,
 "--invoices: número de nota inválido: \"%1\"", "--invoices: número de factura inválido: \"%1\"",
 "--invoices: not an invoice number: \"%1\""},
{Msg::MirrorMissingInvoices,
 "--invoices: nota(s) inexistente(s): %1", "--invoices: factura(s) inexistente(s): %1",
 "--invoices: no such invoice(s): %1"},
{Msg::MirrorFileNotWritten,
 "%1 %2: o arquivo não foi gravado", "%1 %2: el archivo no se grabó", "%1 %2: the file was not written"},
{Msg::OutputInDatabaseFolder,
 "%1 \"%2\": a pasta do banco de dados não recebe outros arquivos; escolha outro caminho",
 "%1 \"%2\": la carpeta de la base de datos no recibe otros archivos; elija otra ruta",
 "%1 \"%2\": the database folder takes no other files; choose another path"},
{Msg::OutputSameFile,
 "%1 \"%2\": o mesmo arquivo de %3; dê um arquivo a cada saída",
 "%1 \"%2\": el mismo archivo de %3; dé un archivo a cada salida",
 "%1 \"%2\": the same file as %3; give each output its own file"},
{Msg::SoapNoServices,
 "nenhum serviço SOAP registrado (o módulo os registra ao ser carregado)",
 "ningún servicio SOAP registrado (el módulo los registra al cargarse)",
 "no SOAP services are registered (the module registers them when it loads)"},
{Msg::SoapNoService,
 "nenhum serviço %1; registrados: %2", "ningún servicio %1; registrados: %2",
 "no service %1; registered: %2"},
{Msg::SoapNoOperation,
 "%1 não tem a operação %2", "%1 no tiene la operación %2", "%1 has no operation %2"},
{Msg::SoapExpectedOperation,
 "esperado SERVIÇO.OPERAÇÃO, veio %1", "se esperaba SERVICIO.OPERACIÓN, vino %1",
 "expected SERVICE.OPERATION, got %1"},
};
// clang-format on

static_assert(std::size(rows) == size_t(Msg::Count), "one row per message");

// One setting for the whole process, without a lock. It starts with the same language that
// languageAmong returns by default, so a message built before setLanguage is called comes out in
// Portuguese.
Language current = Language::Portuguese;

// Searches from the top and returns the first row with this id. The pointer leads into the
// constant table, so it stays valid and the caller frees nothing.
const Row* row(Msg id) {
    for (const Row& r : rows)
        if (r.id == id) return &r;
    // Reached for an id that has no row, such as Msg::Count, which only counts the messages.
    // text() has to check for this null.
    return nullptr;
}

} // namespace

void setLanguage(int code) {
    // The cast relies on the Language values being the option's own codes, 1 to 3. Any other code
    // is ignored and the earlier choice stays: after 2, a call with 5 leaves Spanish in force.
    if (code >= 1 && code <= 3) current = Language(code);
}

Language language() {
    return current;
}

// Only reads the words and leaves the current language alone; the result takes effect once it is
// passed to setLanguage. It reports no error, because the words have yet to be checked.
int languageAmong(const QStringList& args) {
    // Matches a whole word, so a spelling such as --language=2 is not found. When the option is
    // repeated the last one counts: "--language 2 --language 3" gives 3.
    const qsizetype at = args.lastIndexOf(QStringLiteral("--language"));
    // Covers both a missing option and one that is the last word, where args[at + 1] would lie
    // past the end of the list.
    if (at < 0 || at + 1 >= args.size()) return 1;
    bool ok = false;
    const int code = args[at + 1].toInt(&ok);
    // toInt clears ok for a word that is no number, and the range test catches the rest: "abc" and
    // "9" both give 1, "3" gives 3. The result therefore always suits setLanguage.
    return ok && code >= 1 && code <= 3 ? code : 1;
}

// Looks up the row, picks the column of the current language and copies it to the result, putting
// arguments in place of their marks. The number of arguments is not checked against the pattern:
// extra ones are ignored, and a mark without an argument stays visible in the text.
QString text(Msg id, std::initializer_list<QString> args) {
    const Row* r = row(id);
    // Gives the number of the id instead of failing, so that even an error message can be built:
    // Msg::Count, the 44th enumerator counted from zero, would give "#43".
    if (!r) return QStringLiteral("#%1").arg(int(id)); // a test keeps every message in the table
    // Portuguese is the last branch, so it also serves any value that is neither Spanish nor
    // English.
    const char* t = current == Language::Spanish   ? r->spanish
                    : current == Language::English ? r->english
                                                   : r->portuguese;
    // The accented letters take several bytes in the table. Decoding first lets the loop below
    // step through characters and not through bytes.
    const QString pattern = QString::fromUtf8(t);
    // An initializer_list has no index operator, and the marks need their arguments by number.
    const QList<QString> values(args);
    QString out;
    // Only a first guess at the length; the string grows by itself when the arguments are longer
    // than their marks.
    out.reserve(pattern.size());
    // Only the pattern is scanned, never the text already written to out. Chained calls of
    // QString::arg would search inserted text again, so a file name containing "%2" could swallow
    // the next argument.
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        // The length test comes before the look at the next character, so a percent sign at the
        // very end is copied as it is. Just one digit is read: "%12" means argument 1 followed by
        // the character 2.
        if (pattern[i] == u'%' && i + 1 < pattern.size() && pattern[i + 1].isDigit()) {
            const int n = pattern[i + 1].digitValue();
            // Marks count from 1 and the list from 0. "%0", or "%3" with two arguments, fails this
            // test and is copied unchanged. An argument may be used more than once, as
            // DatabaseMissing does with its folder.
            if (n >= 1 && n <= values.size()) {
                out += values[n - 1];
                // Steps over the digit, and the loop's own increment then passes the percent sign.
                // In "%1: %2", i goes from 0 to 1 here and then to 2, the colon. Without this step
                // the digit would be printed after the argument.
                ++i;
                continue;
            }
        }
        // Takes ordinary characters as well as a percent sign that did not form a usable mark.
        out += pattern[i];
    }
    return out;
}

// Turns the parser's structured error into text in the current language, so setLanguage must have
// been called first for the message to follow the run's language. The arguments go in the order of
// the marks' numbers, which need not be the order in which they are read.
QString optionError(const text::OptionError& e) {
    using R = text::OptionError::Reason;
    // There is no default branch, which lets a compiler that checks enum switches warn when a new
    // reason has no message here.
    switch (e.reason) {
    case R::Unknown:
        return text(Msg::OptionUnknown, {e.option});
    case R::MissingValue:
        return text(Msg::OptionMissingValue, {e.option});
    case R::EmptyValue:
        return text(Msg::OptionEmptyValue, {e.option});
    // This reason and the next two also pass the value, which the message quotes so that the user
    // sees what was read.
    case R::NotWhole:
        return text(Msg::OptionNotWhole, {e.option, e.value});
    case R::NotANumber:
        return text(Msg::OptionNotANumber, {e.option, e.value});
    case R::OutOfRange:
        // The value is the second argument although the sentence ends with it. For "--scale",
        // "99", 1 and 50 the English text is: option --scale takes 1 to 50, not "99".
        return text(Msg::OptionOutOfRange,
                    {e.option, e.value, QString::number(e.min), QString::number(e.max)});
    case R::Repeated:
        return text(Msg::OptionRepeated, {e.option});
    case R::Required:
        return text(Msg::OptionRequired, {e.option});
    // The message presents e.option as the unexpected word itself, and not as the name of an
    // option.
    case R::Unexpected:
        return text(Msg::OptionUnexpected, {e.option});
    }
    // Reached only if the reason matches no case above; the bare option is then still a hint for
    // the user.
    return e.option;
}

// otherOption is read only for two outputs that name one file. With --xlsx refused because --pdf
// has the same path a.out, the English text begins: --xlsx "a.out": the same file as --pdf.
QString outputRefusal(const text::OutputRefusal& r) {
    if (r.why == text::OutputRefusal::Why::SameFile)
        return text(Msg::OutputSameFile, {r.option, r.path, r.otherOption});
    // Every reason other than SameFile ends here, so a new Why value needs its own branch above or
    // it would be reported as a path in the database folder.
    return text(Msg::OutputInDatabaseFolder, {r.option, r.path});
}

} // namespace hostmsg
