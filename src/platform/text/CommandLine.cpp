/*
 * Splits an argument list into options and positional words against a table of declared options,
 * all within the constructor. Each option is looked up, checked for repetition and, unless it is a
 * flag, paired with the argument after it, whose value is checked before it is stored in given_.
 * The first violation throws an OptionError, so a constructed object holds accepted input and the
 * getters read it without reporting errors. Presence is checked separately, by calling require
 * afterwards.
 */
#include "text/CommandLine.h"

#include <QRegularExpression>
#include <cmath>

namespace text {

namespace {

const OptionSpec* find(const QList<OptionSpec>& specs, const QString& name) {
    for (const OptionSpec& s : specs)
        if (s.name == name) return &s;
    return nullptr;
}

// A word that reads as an option, not as a value: "--scale" after "--db"
// means the folder was left out. A negative number or a SQL comment is a value.
bool looksLikeOption(const QString& word, const QList<OptionSpec>& specs) {
    // A letter must follow the two dashes, so "-5" and "-- note" can still be values; declared
    // names of another shape are caught by find.
    static const QRegularExpression longOption(QStringLiteral("^--[A-Za-z][A-Za-z0-9-]*$"));
    return longOption.match(word).hasMatch() || find(specs, word);
}

void checkValue(const OptionSpec& spec, const QString& value) {
    if (value.isEmpty()) throw OptionError{OptionError::Reason::EmptyValue, spec.name, value};
    if (spec.kind == OptionKind::WholeNumber) {
        bool ok = false;
        const qint64 n = value.trimmed().toLongLong(&ok);
        if (!ok) throw OptionError{OptionError::Reason::NotWhole, spec.name, value, spec.min, spec.max};
        if (n < spec.min || n > spec.max)
            throw OptionError{OptionError::Reason::OutOfRange, spec.name, value, spec.min, spec.max};
    } else if (spec.kind == OptionKind::Number) {
        bool ok = false;
        const double d = value.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(d)) throw OptionError{OptionError::Reason::NotANumber, spec.name, value};
    }
}

} // namespace

CommandLine::CommandLine(const QStringList& args, const QList<OptionSpec>& specs, int maxPositional) {
    for (int i = 0; i < args.size(); ++i) {
        const QString& word = args[i];
        if (!word.startsWith(QLatin1Char('-')) || word == QLatin1String("-")) {
            if (positional_.size() >= maxPositional)
                throw OptionError{OptionError::Reason::Unexpected, word, {}};
            positional_ << word;
            continue;
        }
        const OptionSpec* spec = find(specs, word);
        if (!spec) throw OptionError{OptionError::Reason::Unknown, word, {}};
        if (!spec->repeatable && has(word)) throw OptionError{OptionError::Reason::Repeated, word, {}};
        if (spec->kind == OptionKind::Flag) {
            given_.append({word, QString()});
            continue;
        }
        if (i + 1 >= args.size() || looksLikeOption(args[i + 1], specs))
            throw OptionError{OptionError::Reason::MissingValue, word, {}};
        // Moving i here keeps the loop from reading the value again as a word of its own.
        const QString& value = args[++i];
        checkValue(*spec, value);
        given_.append({word, value});
    }
}

bool CommandLine::has(const QString& name) const {
    for (const auto& [option, value] : given_)
        if (option == name) return true;
    return false;
}

QString CommandLine::text(const QString& name, const QString& fallback) const {
    // Searched from the end, so the last of a repeated option wins; a given flag yields its empty
    // text, not the fallback.
    for (auto it = given_.crbegin(); it != given_.crend(); ++it)
        if (it->first == name) return it->second;
    return fallback;
}

qint64 CommandLine::wholeNumber(const QString& name, qint64 fallback) const {
    // No ok flag is needed for an option declared WholeNumber, since checkValue has already parsed
    // the same trimmed text.
    return has(name) ? text(name).trimmed().toLongLong() : fallback;
}

double CommandLine::number(const QString& name, double fallback) const {
    return has(name) ? text(name).trimmed().toDouble() : fallback;
}

void CommandLine::require(const QString& name) const {
    if (!has(name)) throw OptionError{OptionError::Reason::Required, name, {}};
}

} // namespace text
