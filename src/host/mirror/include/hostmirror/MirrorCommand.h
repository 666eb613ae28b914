// The host's invoice-mirror commands: `zanto-host mirror` (print chosen
// invoices to files, the preview or a printer) and the window of
// `zanto-host gui`, both driving the module's print exports.
#pragma once

#include "text/CommandLine.h"
#include "zanto/ModuleExports.h"

#include <QString>
#include <QStringList>
#include <functional>

class QTextStream;
class QWidget;

namespace db {
class Session;
} // namespace db

namespace zanto {

// The module's exports as zanto-host resolved them.
struct MirrorExports {
    // Opens the host session on a database folder the way the host does and
    // binds the module to it (DBSync); the session stays the caller's. Throws
    // on failure.
    std::function<db::Session&(const QString& databaseFolder)> openSession;
    ExImpressaoNotaEspelhoFn morvane = nullptr;
    ExImpressaoNotaEspelhoFn bremoza = nullptr;
    ExImpressaoNotaEspelhoFn quintavell = nullptr;
    ExImpressaoNotaEspelhoFn pelor = nullptr;
    ExImpressaoNotaEspelhoFn dravolin = nullptr;

    // The export of a layout name ("morvane", ...); null when unknown.
    ExImpressaoNotaEspelhoFn byLayout(const QString& layout) const;
};

} // namespace zanto

// The options of the mirror command, for a caller that checks them among its
// own.
QList<text::OptionSpec> mirrorOptionSpecs();

// args are the words after "mirror":
//   --db DIR --layout morvane|bremoza|quintavell|pelor|dravolin
//   --invoices N,N,... [--text FILE] [--pdf FILE] [--preview] [--numero-controle N]
// It calls exports.openSession(DIR) to get the host session with the module
// bound to it. Returns the process exit code: 0 printed, 1 failed, 2 bad
// arguments.
int runMirrorCommand(const QStringList& args, const zanto::MirrorExports& exports, QTextStream& out,
                     QTextStream& err);

// The window of `zanto-host gui`, shown modally on a bound session.
int runMirrorWindow(db::Session& session, const zanto::MirrorExports& exports, QWidget* parent = nullptr);
