// Parser of the options text; strict, so a malformed registration fails
// where it is made rather than on the wire.
#include "soap/Options.h"

#include "soap/SoapError.h"

namespace soap {

// For [A="x", B="y"] the closing bracket is at 13. The first round finds '=' at 2 and the closing
// quote at 5, so p becomes 6 and then 8 past the separator; the second ends with p at 13. Empty
// text means no settings, while [] fails for want of a '='.
Options Options::parse(const QString& text) {
    Options o;
    if (text.isEmpty()) return o;
    auto fail = [&](const QString& why) {
        throw SoapError(QStringLiteral("malformed options text %1: %2").arg(text, why));
    };
    if (!text.startsWith(QLatin1Char('[')) || !text.endsWith(QLatin1Char(']')))
        fail(QStringLiteral("no brackets"));
    qsizetype p = 1;
    const qsizetype end = text.size() - 1;
    while (true) {
        qsizetype eq = text.indexOf(QLatin1Char('='), p);
        if (eq < 0 || eq >= end) fail(QStringLiteral("missing '='"));
        QString key = text.mid(p, eq - p);
        if (key.isEmpty() || key.contains(QLatin1Char(' '))) fail(QStringLiteral("bad key"));
        if (eq + 1 >= end || text[eq + 1] != QLatin1Char('"')) fail(QStringLiteral("value not quoted"));
        // There is no escape, so a value ends at the next quote and cannot contain one.
        qsizetype close = text.indexOf(QLatin1Char('"'), eq + 2);
        if (close < 0 || close >= end) fail(QStringLiteral("unterminated value"));
        if (o.contains(key)) fail(QStringLiteral("key %1 repeated").arg(key));
        o.settings_.append({key, text.mid(eq + 2, close - eq - 2)});
        p = close + 1;
        if (p == end) break;
        if (text.mid(p, 2) != QLatin1String(", ")) fail(QStringLiteral("settings not separated by \", \""));
        p += 2;
    }
    return o;
}

// Writes the form that parse reads. An empty list gives empty text, since parse refuses bare
// brackets.
QString Options::format(const QList<QPair<QString, QString>>& settings) {
    if (settings.isEmpty()) return {};
    QStringList parts;
    for (const auto& [key, value] : settings)
        parts << QStringLiteral("%1=\"%2\"").arg(key, value);
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// A missing key and an empty value look alike here; contains tells them apart.
QString Options::value(const QString& key) const {
    for (const auto& s : settings_)
        if (s.first == key) return s.second;
    return {};
}

bool Options::contains(const QString& key) const {
    for (const auto& s : settings_)
        if (s.first == key) return true;
    return false;
}

} // namespace soap
