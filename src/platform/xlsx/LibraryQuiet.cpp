/*
 * Points descriptor 2 at /dev/null from construction to destruction, holding one process-wide
 * mutex all that time, so no second guard can take the silenced descriptor for the original and
 * restore it later.
 */
#include "LibraryQuiet.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace xlsx {

namespace {
std::mutex redirecting;
}

LibraryQuiet::LibraryQuiet()
    : lock_(redirecting) {
    // What is already buffered still belongs on the real standard error.
    std::fflush(stderr);
    saved_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (saved_ < 0) return; // no standard error to keep quiet
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere < 0 || ::dup2(nowhere, STDERR_FILENO) < 0) {
        if (nowhere >= 0) ::close(nowhere);
        ::close(saved_);
        saved_ = -1;
        return;
    }
    ::close(nowhere);
}

LibraryQuiet::~LibraryQuiet() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
}

} // namespace xlsx
