// The options of a batch tool's command line, each declared with the kind of
// value it takes. Anything not declared, a value left out, a value of the
// wrong kind or an option given twice is refused with an OptionError that
// names the option; the tool turns it into its own message and usage.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <limits>

namespace text {

enum class OptionKind {
    Flag,        // no value
    Text,        // any text but the empty one
    WholeNumber, // an integer within [min, max]
    Number,      // a finite decimal number (point as separator)
};

struct OptionSpec {
    QString name; // as written: "--db", "-e"
    OptionKind kind = OptionKind::Text;
    bool repeatable = false;
    qint64 min = std::numeric_limits<int>::min();
    qint64 max = std::numeric_limits<int>::max();
};

struct OptionError {
    enum class Reason {
        Unknown,      // an option nobody declared
        MissingValue, // the line ends, or another option follows
        EmptyValue,   // ""
        NotWhole,     // not an integer
        NotANumber,   // not a finite number
        OutOfRange,   // an integer beyond [min, max]
        Repeated,     // given twice
        Required,     // missing altogether
        Unexpected,   // a word that is no option where none is taken
    };
    Reason reason;
    QString option; // or the unexpected word
    QString value;
    qint64 min = 0;
    qint64 max = 0;
};

class CommandLine {
public:
    // Throws OptionError. Words that do not begin with "-" are positional;
    // more than maxPositional of them is an error.
    CommandLine(const QStringList& args, const QList<OptionSpec>& specs, int maxPositional = 0);

    bool has(const QString& name) const;
    // The last value given, or fallback.
    QString text(const QString& name, const QString& fallback = {}) const;
    qint64 wholeNumber(const QString& name, qint64 fallback) const;
    double number(const QString& name, double fallback) const;
    // Throws OptionError Required when the option is absent.
    void require(const QString& name) const;

    // Options in the order given, with their values ("" for flags).
    const QList<QPair<QString, QString>>& given() const { return given_; }
    const QStringList& positional() const { return positional_; }

private:
    QList<QPair<QString, QString>> given_;
    QStringList positional_;
};

} // namespace text
