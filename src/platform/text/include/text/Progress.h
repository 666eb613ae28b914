// A running count for long batch runs ("\rlabel: n unit" on standard error),
// shown only when standard error is a terminal, so logs, pipes and cron mail
// stay free of it.
#pragma once

#include <QByteArray>
#include <QString>

namespace text {

class Progress {
public:
    // Prints each time the count passes a multiple of every.
    Progress(const QString& label, const QString& unit, int every);
    // Finishes, when finish was not called.
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void step() { set(count_ + 1); }
    void set(qint64 count);
    qint64 count() const { return count_; }

    // The run is over: prints the final count and ends the line, when it
    // printed anything. Later steps still count, silently.
    void finish();

    // Anything else about to be printed on standard error calls this first:
    // it ends the open progress line, if there is one, so the text starts on
    // a line of its own. The progress goes on on a new line at its next mark.
    static void breakLine();

private:
    void print();
    void endLine();
    QByteArray label_;
    QByteArray unit_;
    qint64 every_;
    bool terminal_;
    bool finished_ = false;
    qint64 count_ = 0;
    qint64 printed_ = -1; // the count last shown; -1 before the first
};

} // namespace text
