// The one place a location becomes a session: a folder, memory, or the
// server.
#include "db/Session.h"

#include "postgres/Server.h"
#include "sqlite/SessionImpl.h"

namespace db {

bool Session::isServerLocation(const QString& location) {
    // The match is case-sensitive; other spellings are taken as a folder.
    return location.startsWith(QLatin1String("postgresql://")) ||
           location.startsWith(QLatin1String("postgres://"));
}

std::unique_ptr<Session> Session::open(const QString& location, bool create, const QString& user) {
    if (!isServerLocation(location)) {
        auto s = location == QLatin1String(":memory:") ? openMemory() : openFolder(location, create);
        if (!user.isEmpty()) s->setUser(user);
        return s;
    }
    std::unique_ptr<Session> s(new Session);
    Impl& impl = *s->impl_;
    // The server keeps a callback that refers to impl, which stays put on the heap when the
    // session pointer is returned.
    impl.server =
        std::make_unique<postgres::Server>(location, user, create, schemaNames(),
                                           [&impl](std::string_view name) { return impl.isRoutine(name); });
    // The name comes from the role the server reports, not from the user argument, and is held in
    // capitals.
    s->impl_->userName = s->impl_->server->role().toUpper();
    // Hooks run last, when the server and user name are already set.
    detail::runOpenHooks(*s);
    return s;
}

bool Session::onServer() const {
    return impl_->server != nullptr;
}

} // namespace db
