/*
 * Checks the Brazilian tax number functions and the seeded random generator that feeds them.
 * Worked numbers pin makeCnpj and makeCpf, a table pins what the validators accept and refuse, and
 * then 2000 random bases go through the makers into the validators. The last test pins the
 * generator itself, since repeatable data rests on it.
 */
#include "hostdb/BrazilianDocuments.h"
#include "hostdb/DemoRandom.h"

#include <gtest/gtest.h>

using namespace hostdb;

TEST(BrazilianDocuments, CheckDigitsOfKnownNumbers) {
    // Numbers whose check digits are published as worked examples.
    EXPECT_EQ(makeCnpj(QStringLiteral("11222333"), 1), QStringLiteral("11222333000181"));
    EXPECT_EQ(makeCpf(QStringLiteral("529982247")), QStringLiteral("52998224725"));
    EXPECT_EQ(makeCnpj(QStringLiteral("00000000"), 1), QStringLiteral("00000000000191")); // Banco do Brasil
}

TEST(BrazilianDocuments, ValidationRejectsEveryKindOfWrongNumber) {
    // In the wrong CNPJs, 82 for 81 spoils the second check digit and 91 the first; then come a
    // missing digit, punctuation and repeated digits. The CPF 00000000000 satisfies the check
    // digit arithmetic, because a zero sum gives zero digits, so a separate rule has to refuse it.
    struct Case {
        const char* digits;
        bool cnpj;
        bool valid;
    } cases[] = {
        {"11222333000181", true, true}, {"11222333000182", true, false},     {"11222333000191", true, false},
        {"1122233300018", true, false}, {"11.222.333/0001-81", true, false}, {"11111111111111", true, false},
        {"52998224725", false, true},   {"52998224726", false, false},       {"52998224715", false, false},
        {"5299822472", false, false},   {"00000000000", false, false},       {"529982247a5", false, false},
    };
    for (const Case& c : cases) {
        const QString d = QString::fromLatin1(c.digits);
        EXPECT_EQ(c.cnpj ? isValidCnpj(d) : isValidCpf(d), c.valid) << c.digits;
    }
}

TEST(BrazilianDocuments, GeneratedNumbersAreValidForEveryBranch) {
    DemoRandom r(7);
    for (int i = 0; i < 2000; ++i) {
        const QString base8 = r.digits(8);
        const int branch = int(r.between(1, 9999));
        const QString cnpj = makeCnpj(base8, branch);
        if (base8.count(base8.front()) != 8) {
            EXPECT_TRUE(isValidCnpj(cnpj)) << qPrintable(cnpj);
        }
        EXPECT_TRUE(cnpj.startsWith(base8));
        const QString base9 = r.digits(9);
        // Nine equal digits give a CPF of eleven equal digits: 111111111 becomes 11111111111,
        // which is not a valid CPF although its check digits fit.
        if (base9.count(base9.front()) != 9) {
            EXPECT_TRUE(isValidCpf(makeCpf(base9))) << qPrintable(base9);
        }
    }
}

TEST(DemoRandom, SameSeedSameStreamAndKnownFirstValue) {
    DemoRandom a(1234), b(1234), c(1235);
    // splitmix64's published first output for seed 1234567 anchors the algorithm.
    DemoRandom reference(1234567);
    EXPECT_EQ(reference.next(), 6457827717110365317ull);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const quint64 x = a.next();
        EXPECT_EQ(x, b.next());
        // After the first difference the short circuit stops drawing from c; one difference is
        // enough.
        differs = differs || x != c.next();
    }
    EXPECT_TRUE(differs);
    DemoRandom d(9);
    for (int i = 0; i < 1000; ++i) {
        const qint64 v = d.between(-3, 3);
        EXPECT_GE(v, -3);
        EXPECT_LE(v, 3);
        const double m = d.money(10, 20);
        EXPECT_GE(m, 10.0);
        EXPECT_LE(m, 20.0);
    }
}
