// The host's try-out menus: the module's shared search dialogs over the demo
// tables and both paths of its error handler, reached through the module's
// command export. The statements are the host's: the module only runs them.
#pragma once

#include <QList>
#include <QString>

namespace db {
class Session;
} // namespace db

class ModuleLoader;

namespace tryouts {

enum class Menu { Searches, Messages };

struct TryOut {
    Menu menu;
    const char* title; // the menu entry; a search also shows it with its result
    const char* command;
    // The command's request; the session gives what the request depends on.
    QString (*request)(db::Session& session);
};

const QList<TryOut>& all();

// Runs the try-out and returns what the module gave back; throws with the
// module's reason when it refused.
QString run(const TryOut& tryOut, ModuleLoader& module, db::Session& session);

} // namespace tryouts
