// What zanto-host says to its user, in the run's language (--language: 1
// Portuguese, the default, 2 Spanish, 3 English). Every text of the host's
// own lives in the one table of Messages.cpp; texts of the module and of the
// database (ORA-nnnnn) are theirs and pass through unchanged.
#pragma once

#include "text/CommandLine.h"
#include "text/OutputPaths.h"

#include <QString>
#include <QStringList>
#include <initializer_list>

namespace hostmsg {

enum class Language { Portuguese = 1, Spanish = 2, English = 3 };

// For the rest of the run; codes outside 1..3 are refused by the option
// parser before they get here.
void setLanguage(int code);
Language language();

// The --language value among the words of a command line, read before they
// are checked, so that their check speaks the run's language too; 1 when
// absent or unreadable.
int languageAmong(const QStringList& args);

enum class Msg {
    UsageAll,
    UsageInit,
    UsageInfo,
    UsageMirror,
    UsageReport,
    UsageGui,
    UsageSoap,
    UnknownCommand,
    OptionUnknown,
    OptionMissingValue,
    OptionEmptyValue,
    OptionNotWhole,
    OptionNotANumber,
    OptionOutOfRange,
    OptionRepeated,
    OptionRequired,
    OptionUnexpected,
    OptionOneLine,
    InitCreated,
    InitRows,
    InitNotEmpty,
    InitProgressClients,
    InitProgressInvoices,
    DatabaseMissing,
    DatabaseIsAFile,
    DatabaseUnfinished,
    DatabaseBeingCreated,
    ModuleCannotLoad,
    ModuleMissingExport,
    ReportNothingToWrite,
    GuiNeedsDisplay,
    DisplayUnreachable,
    MirrorUnknownLayout,
    MirrorNoSession,
    MirrorBadInvoice,
    MirrorMissingInvoices,
    MirrorFileNotWritten,
    OutputInDatabaseFolder,
    OutputSameFile,
    SoapNoServices,
    SoapNoService,
    SoapNoOperation,
    SoapExpectedOperation,
    Count
};

// The message in the run's language, %1, %2, ... replaced by args in one
// pass (an argument's own "%2" stays as it is).
QString text(Msg id, std::initializer_list<QString> args = {});

// One line naming the option and what is wrong with it.
QString optionError(const text::OptionError& e);

// One line naming the refused output's option and path.
QString outputRefusal(const text::OutputRefusal& r);

} // namespace hostmsg
