// The progress line: printed on standard error only when it is a terminal,
// at the marks the caller chose, and ended with the final count.
#include "text/Progress.h"

#include "PseudoTerminal.h"

#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Runs work with standard error on descriptor target, then puts it back.
void withStandardError(int target, const std::function<void()>& work) {
    // Text still buffered belongs to the old target and must leave before the descriptor is moved.
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    // A failure here returns from this helper alone: work is not run and the calling test goes on.
    ASSERT_GE(saved, 0);
    ::dup2(target, STDERR_FILENO);
    // A Progress created inside work is also destroyed there, so its last output still reaches
    // target.
    work();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
}

TEST(Progress, OnATerminalPrintsAtEachMarkAndEndsTheLine) {
    const struct {
        const char* name;
        const char* unit;
        int every;
        std::function<void(text::Progress&)> run;
        QByteArray expected;
    } cases[] = {
        {"steps", "linhas", 3,
         [](text::Progress& p) {
             // Seven steps pass the marks 3 and 6; the closing 7 comes when the object is
             // destroyed.
             for (int i = 0; i < 7; ++i)
                 p.step();
         },
         "\rrelatório: 3 linhas\rrelatório: 6 linhas\rrelatório: 7 linhas\n"},
        {"ends on a mark", "linhas", 3,
         [](text::Progress& p) {
             // The count 6 is already on the line, so the end adds just the line break.
             for (int i = 0; i < 6; ++i)
                 p.step();
         },
         "\rrelatório: 3 linhas\rrelatório: 6 linhas\n"},
        {"jumps over marks", "", 4,
         [](text::Progress& p) {
             // Going straight to 10 passes the marks 4 and 8 but prints once, with the real count.
             // 11 passes no new mark, and 12 does.
             p.set(10);
             p.set(11);
             p.set(12);
         },
         "\rrelatório: 10\rrelatório: 12\n"},
        {"a message breaks the line, the count goes on below it", "linhas", 3,
         [](text::Progress& p) {
             for (int i = 0; i < 4; ++i)
                 p.step();
             // The message gets a line of its own and the count is kept: from 4, the next mark is
             // still 6.
             text::Progress::breakLine();
             std::fputs("aviso\n", stderr);
             text::Progress::breakLine(); // nothing open: nothing to end
             for (int i = 0; i < 3; ++i)
                 p.step();
         },
         "\rrelatório: 3 linhas\naviso\n\rrelatório: 6 linhas\rrelatório: 7 linhas\n"},
        {"finished before the closing message", "linhas", 3,
         [](text::Progress& p) {
             for (int i = 0; i < 4; ++i)
                 p.step();
             // finish() writes the last count and ends the line; the steps after it print nothing,
             // and neither does the destructor.
             p.finish();
             std::fputs("Relatório exportado com sucesso\n", stderr);
             for (int i = 0; i < 3; ++i)
                 p.step();
         },
         "\rrelatório: 3 linhas\rrelatório: 4 linhas\nRelatório exportado com sucesso\n"},
        {"a message right on a mark", "linhas", 3,
         [](text::Progress& p) {
             for (int i = 0; i < 3; ++i)
                 p.step();
             // The count 3 was shown just before the break, so the end doesn't repeat it.
             text::Progress::breakLine();
             std::fputs("aviso\n", stderr);
         },
         "\rrelatório: 3 linhas\naviso\n"},
        {"short run stays silent", "linhas", 500,
         [](text::Progress& p) {
             // No mark is reached, and then the final count is left out as well.
             for (int i = 0; i < 499; ++i)
                 p.step();
         },
         ""},
    };
    for (const auto& c : cases) {
        // A new terminal for each case keeps the output of one out of the next.
        PseudoTerminal terminal;
        ASSERT_TRUE(terminal.opened());
        withStandardError(terminal.terminal(), [&] {
            text::Progress progress(QStringLiteral("relatório"), QString::fromUtf8(c.unit), c.every);
            c.run(progress);
        });
        EXPECT_EQ(terminal.written(), c.expected) << c.name;
    }
}

TEST(Progress, NotATerminalGetsNothing) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    // Declared outside the lambda because the progress object is gone when the count is checked.
    qint64 counted = 0;
    withStandardError(pipeEnds[1], [&] {
        // With a mark at each step, a terminal would have received a hundred updates.
        text::Progress progress(QStringLiteral("init"), QStringLiteral("clients"), 1);
        for (int i = 0; i < 100; ++i)
            progress.step();
        text::Progress::breakLine();
        progress.finish();
        counted = progress.count();
    });
    ::close(pipeEnds[1]);
    char buffer[64];
    // A result of 0 means end of file. It comes because both write ends are gone by now: standard
    // error was put back and pipeEnds[1] closed. With one still open, the read would wait forever.
    EXPECT_EQ(::read(pipeEnds[0], buffer, sizeof buffer), 0) << "the pipe holds no progress";
    ::close(pipeEnds[0]);
    EXPECT_EQ(counted, 100) << "counting goes on without a terminal";
}

} // namespace
