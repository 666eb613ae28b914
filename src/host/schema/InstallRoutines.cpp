// The entry point of this library for a program that loads it by name (zsql):
// it installs the host's routines in the session the program opened.
#include "db/Session.h"
#include "hostdb/HostSchema.h"

extern "C" __attribute__((visibility("default"))) void zanto_install_routines(db::Session& session) {
    hostdb::installHostObjects(session);
}
