#include "datamodule/SharedLookups.h"

#include <gtest/gtest.h>

namespace {

struct Replace {
    const char* texto;
    const char* procura;
    const char* troca;
    const char* expected;
};

TEST(SubstituiTexto, ReplacesLeftToRightWithoutRescanning) {
    const Replace cases[] = {
        {"aXbXc", "X", "YY", "aYYbYYc"}, {"aaaa", "aa", "a", "aa"}, // no rescan of what was inserted
        {"abc", "", "Z", "abc"},                                    // an empty search is never found
        {"abc", "x", "y", "abc"},        {"XaX", "X", "", "a"},
        {"aAa", "A", "b", "aba"}, // case-sensitive
        {"ab", "b", "bb", "abb"},        {"", "a", "b", ""},
    };
    for (const Replace& c : cases)
        EXPECT_EQ(SubstituiTexto(QString::fromUtf8(c.texto), QString::fromUtf8(c.procura),
                                 QString::fromUtf8(c.troca)),
                  QString::fromUtf8(c.expected))
            << c.texto << " / " << c.procura;
}

TEST(UneLinhas, JoinsTrimmedLinesWithOneBlank) {
    const std::pair<const char*, const char*> cases[] = {
        {"  a \r\nb", "a b"},
        {"a\r\n\r\nb", "a  b"}, // an empty line still gives its blank
        {"", ""},
        {"a\nb\n", "a b"}, // a final break starts no line
        {"a\rb", "a b"},
        {"\ta\t\n\x01"
         "b",
         "a b"},
        {"a\n\n", "a"},
        {"\n\nx", "x"},
    };
    for (const auto& [in, expected] : cases)
        EXPECT_EQ(UneLinhas(QString::fromUtf8(in)), QString::fromUtf8(expected)) << in;
}

} // namespace
