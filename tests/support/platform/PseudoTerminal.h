// A pseudo-terminal in raw mode: its far end stands in for a terminal that a
// program writes to, and the test reads back exactly what reached it.
#pragma once

#include <QByteArray>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

class PseudoTerminal {
public:
    PseudoTerminal() {
        termios raw{};
        cfmakeraw(&raw);
        opened_ = openpty(&reader_, &terminal_, nullptr, &raw, nullptr) == 0;
        // A child given the terminal as a standard stream keeps only that copy.
        if (opened_)
            for (const int fd : {reader_, terminal_})
                ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    ~PseudoTerminal() {
        if (!opened_) return;
        ::close(reader_);
        ::close(terminal_);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool opened() const { return opened_; }
    // The descriptor to hand to the writer as its terminal.
    int terminal() const { return terminal_; }

    // Everything written so far: a mark written last is read back, so no
    // waiting on the clock decides what counts as "so far".
    QByteArray written() {
        const char mark = '\x1d';
        if (::write(terminal_, &mark, 1) != 1) return "<write failed>";
        QByteArray all;
        char buffer[4096];
        while (!all.endsWith(mark)) {
            const ssize_t n = ::read(reader_, buffer, sizeof buffer);
            if (n <= 0) return all + "<read failed>";
            all.append(buffer, n);
        }
        all.chop(1);
        return all;
    }

private:
    bool opened_ = false;
    int reader_ = -1;
    int terminal_ = -1;
};
