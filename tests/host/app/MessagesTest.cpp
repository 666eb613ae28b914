// The host's messages: every one in all three languages, with the same
// places for its values, and values put in once.
#include "hostmessages/Messages.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

using hostmsg::Msg;

// Checks the host's messages in two ways: a sweep over each id below Msg::Count in languages 1, 2
// and 3, and a few sentences compared word for word. The helper gathers the distinct markers %1 to
// %9 of a pattern. The language is shared state, so a test sets it before reading text and leaves
// it at 1.
QSet<QString> placeholders(const QString& text) {
    QSet<QString> found;
    static const QRegularExpression marker(QStringLiteral("%[1-9]"));
    for (const QRegularExpressionMatch& m : marker.globalMatch(text))
        found.insert(m.captured());
    return found;
}

TEST(HostMessages, EveryMessageInEveryLanguageWithTheSamePlaces) {
    for (int id = 0; id < int(Msg::Count); ++id) {
        // Filled by language 1, which must come first in the loop. Being a set, it lets a
        // translation reorder or repeat its markers.
        QSet<QString> first;
        for (int language : {1, 2, 3}) {
            hostmsg::setLanguage(language);
            const QString pattern = hostmsg::text(Msg(id));
            EXPECT_FALSE(pattern.isEmpty() || pattern.startsWith(u'#')) << id << " " << language;
            if (language == 1)
                first = placeholders(pattern);
            else
                EXPECT_EQ(placeholders(pattern), first) << id << " " << language << pattern.toStdString();
        }
    }
    hostmsg::setLanguage(1);
}

TEST(HostMessages, ValuesGoInOnceAndSpeakTheRunsLanguage) {
    hostmsg::setLanguage(3);
    // The first value is itself "%2" and must stay as it is; replacing one value after another
    // would give "x has no operation x".
    EXPECT_EQ(hostmsg::text(Msg::SoapNoOperation, {QStringLiteral("%2"), QStringLiteral("x")}),
              QStringLiteral("%2 has no operation x"));
    hostmsg::setLanguage(2);
    EXPECT_EQ(hostmsg::optionError({text::OptionError::Reason::OutOfRange, QStringLiteral("--scale"),
                                    QStringLiteral("0"), 1, 1000}),
              QStringLiteral("--scale va de 1 a 1000, no \"0\""));
    hostmsg::setLanguage(1);
    EXPECT_EQ(hostmsg::optionError({text::OptionError::Reason::Unknown, QStringLiteral("--sacle"), {}}),
              QStringLiteral("opção desconhecida: --sacle"));
    EXPECT_EQ(
        hostmsg::languageAmong({QStringLiteral("init"), QStringLiteral("--language"), QStringLiteral("2")}),
        2);
    // 9 is not a known language, so the answer falls back to 1.
    EXPECT_EQ(
        hostmsg::languageAmong({QStringLiteral("init"), QStringLiteral("--language"), QStringLiteral("9")}),
        1);
}

} // namespace
