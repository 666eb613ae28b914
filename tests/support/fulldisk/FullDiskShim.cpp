// Preloaded into a program under test, it makes the disk under one folder
// look full: write(), writev(), pwrite() and fwrite() on files below
// ZANTO_FULL_DISK_UNDER fail with ENOSPC once ZANTO_FULL_DISK_FREE bytes
// (default 0) have gone there, after a short write that fills the rest.
// It needs no privilege, so it works for root and ordinary users alike.
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

// Bytes still free under the folder; shared by every file there.
long long freeBytes = -1;

const char* folder() {
    static const char* const under = std::getenv("ZANTO_FULL_DISK_UNDER");
    return under && *under ? under : nullptr;
}

bool onFullDisk(int fd) {
    const char* under = folder();
    if (!under || fd < 0) return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[4096];
    const ssize_t n = ::readlink(link, path, sizeof path - 1);
    if (n <= 0) return false;
    path[n] = '\0';
    const size_t length = std::strlen(under);
    return std::strncmp(path, under, length) == 0 && (path[length] == '/' || path[length] == '\0');
}

// How many of the wanted bytes still fit; -1 with errno ENOSPC when none do.
ssize_t allowed(int fd, size_t wanted) {
    if (!onFullDisk(fd)) return ssize_t(wanted);
    if (freeBytes < 0) {
        const char* text = std::getenv("ZANTO_FULL_DISK_FREE");
        freeBytes = text ? std::atoll(text) : 0;
    }
    if (wanted == 0) return 0;
    if (freeBytes == 0) {
        errno = ENOSPC;
        return -1;
    }
    const size_t fits = size_t(freeBytes) < wanted ? size_t(freeBytes) : wanted;
    freeBytes -= (long long)fits;
    return ssize_t(fits);
}

template <typename F> F next(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

ssize_t write(int fd, const void* data, size_t size) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    const ssize_t fits = allowed(fd, size);
    return fits < 0 ? -1 : real(fd, data, size_t(fits));
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    const ssize_t fits = allowed(fd, size);
    return fits < 0 ? -1 : real(fd, data, size_t(fits), offset);
}

ssize_t pwrite64(int fd, const void* data, size_t size, off64_t offset) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    const ssize_t fits = allowed(fd, size);
    return fits < 0 ? -1 : real(fd, data, size_t(fits), offset);
}

// Only the first vector's part that fits: a short write, as the kernel gives.
ssize_t writev(int fd, const struct iovec* parts, int count) {
    static const auto real = next<ssize_t (*)(int, const struct iovec*, int)>("writev");
    if (!onFullDisk(fd)) return real(fd, parts, count);
    size_t total = 0;
    for (int i = 0; i < count; ++i)
        total += parts[i].iov_len;
    const ssize_t fits = allowed(fd, total);
    if (fits < 0) return -1;
    size_t left = size_t(fits);
    ssize_t done = 0;
    for (int i = 0; i < count && left > 0; ++i) {
        const size_t part = parts[i].iov_len < left ? parts[i].iov_len : left;
        static const auto plain = next<ssize_t (*)(int, const void*, size_t)>("write");
        const ssize_t n = plain(fd, parts[i].iov_base, part);
        if (n < 0) return done > 0 ? done : -1;
        done += n;
        left -= size_t(n);
    }
    return done;
}

// The C library's own buffered writes do not pass through write() above.
size_t fwrite(const void* data, size_t size, size_t count, FILE* stream) {
    static const auto real = next<size_t (*)(const void*, size_t, size_t, FILE*)>("fwrite");
    if (size == 0 || !onFullDisk(::fileno(stream))) return real(data, size, count, stream);
    const ssize_t fits = allowed(::fileno(stream), size * count);
    if (fits < 0) return 0;
    const size_t whole = size_t(fits) / size;
    const size_t done = whole > 0 ? real(data, size, whole, stream) : 0;
    if (done < count) errno = ENOSPC;
    return done;
}
}
