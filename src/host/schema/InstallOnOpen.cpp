// Every session this process opens gets the host's routines, as every Oracle
// session sees the host's packages: also one the module opens by itself.
#include "db/Session.h"
#include "hostdb/HostSchema.h"

namespace {
const bool installedOnOpen = (db::Session::addOpenHook(hostdb::installHostObjects), true);
}
