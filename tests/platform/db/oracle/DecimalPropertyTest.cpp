// The decimal arithmetic behind NUMBER against an independent computation:
// schoolbook arithmetic on digit strings, exact for + - * and carried to 40
// digits for /, then rounded to 15 significant digits half away from zero.
// Operands are generated decimals of 1 to 15 digits over a wide range of
// magnitudes; each must also survive the trip through its nearest double.
#include "oracle/OracleDecimal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace {

using db::oracle::Decimal;

// A decimal as digits (most significant first, no leading zeros) times
// 10^exponent.
struct Big {
    bool negative = false;
    std::string digits = "0";
    int exponent = 0;
};

std::string trimmedLeft(std::string s) {
    std::size_t nz = s.find_first_not_of('0');
    return nz == std::string::npos ? "0" : s.substr(nz);
}

int compareMagnitude(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b) < 0 ? -1 : a == b ? 0 : 1;
}

std::string addDigits(const std::string& a, const std::string& b) {
    std::string r;
    int carry = 0;
    for (std::size_t i = 0; i < std::max(a.size(), b.size()) || carry; ++i) {
        int s = carry + (i < a.size() ? a[a.size() - 1 - i] - '0' : 0) +
                (i < b.size() ? b[b.size() - 1 - i] - '0' : 0);
        r.push_back(char('0' + s % 10));
        carry = s / 10;
    }
    std::reverse(r.begin(), r.end());
    return trimmedLeft(r);
}

// a - b with a >= b.
std::string subtractDigits(const std::string& a, const std::string& b) {
    std::string r;
    int borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        int s = (a[a.size() - 1 - i] - '0') - borrow - (i < b.size() ? b[b.size() - 1 - i] - '0' : 0);
        borrow = s < 0;
        r.push_back(char('0' + (s + 10) % 10));
    }
    std::reverse(r.begin(), r.end());
    return trimmedLeft(r);
}

std::string multiplyDigits(const std::string& a, const std::string& b) {
    std::vector<int> r(a.size() + b.size(), 0);
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = 0; j < b.size(); ++j)
            r[i + j + 1] += (a[i] - '0') * (b[j] - '0');
    for (std::size_t k = r.size() - 1; k > 0; --k) {
        r[k - 1] += r[k] / 10;
        r[k] %= 10;
    }
    std::string s;
    for (int d : r)
        s.push_back(char('0' + d));
    return trimmedLeft(s);
}

Big aligned(const Big& x, int exponent) {
    Big r = x;
    if (r.digits != "0") r.digits.append(std::size_t(x.exponent - exponent), '0');
    r.exponent = exponent;
    return r;
}

Big add(const Big& x, const Big& y) {
    int e = std::min(x.exponent, y.exponent);
    Big a = aligned(x, e), b = aligned(y, e);
    Big r;
    r.exponent = e;
    if (a.negative == b.negative) {
        r.digits = addDigits(a.digits, b.digits);
        r.negative = a.negative;
    } else if (compareMagnitude(a.digits, b.digits) >= 0) {
        r.digits = subtractDigits(a.digits, b.digits);
        r.negative = a.negative;
    } else {
        r.digits = subtractDigits(b.digits, a.digits);
        r.negative = b.negative;
    }
    if (r.digits == "0") r.negative = false;
    return r;
}

Big multiply(const Big& a, const Big& b) {
    Big r{a.negative != b.negative, multiplyDigits(a.digits, b.digits), a.exponent + b.exponent};
    if (r.digits == "0") r.negative = false;
    return r;
}

// a / b to `digits` significant digits by long division, with a last digit
// bumped when a remainder is left (it only ever makes a tie a round-up).
Big divide(const Big& a, const Big& b, int digits) {
    Big r;
    r.negative = a.negative != b.negative;
    if (a.digits == "0") return Big{};
    std::string rest;
    std::string quotient;
    std::size_t next = 0;
    int shifts = 0;
    while (int(trimmedLeft(quotient).size()) < digits || quotient.empty()) {
        rest = trimmedLeft(rest + (next < a.digits.size() ? a.digits[next] : '0'));
        if (next >= a.digits.size()) ++shifts;
        ++next;
        int q = 0;
        while (compareMagnitude(rest, b.digits) >= 0) {
            rest = subtractDigits(rest, b.digits);
            ++q;
        }
        quotient.push_back(char('0' + q));
    }
    r.digits = trimmedLeft(quotient);
    if (rest != "0") {
        r.digits.push_back('1');
        ++shifts;
    }
    r.exponent = a.exponent - b.exponent - shifts;
    return r;
}

Big roundedToDigits(Big x, int digits) {
    if (int(x.digits.size()) <= digits) return x;
    std::size_t drop = x.digits.size() - std::size_t(digits);
    bool up = x.digits[std::size_t(digits)] >= '5';
    x.digits.resize(std::size_t(digits));
    x.exponent += int(drop);
    if (up) x.digits = addDigits(x.digits, "1");
    return x;
}

std::string positional(Big x) {
    while (x.digits.size() > 1 && x.digits.back() == '0') {
        x.digits.pop_back();
        ++x.exponent;
    }
    if (x.digits == "0") return "0";
    std::string s = x.digits;
    if (x.exponent >= 0) {
        s.append(std::size_t(x.exponent), '0');
    } else if (int(s.size()) + x.exponent > 0) {
        s.insert(s.size() - std::size_t(-x.exponent), 1, '.');
    } else {
        s.insert(0, std::size_t(-x.exponent - int(s.size())) + 1, '0').front() = '.';
    }
    if (x.negative) s.insert(0, 1, '-');
    return s;
}

struct Operands {
    Big big;
    Decimal decimal;
};

class Generator {
public:
    Operands next() {
        int n = std::uniform_int_distribution<int>(1, 15)(rng_);
        std::string digits(1, char('1' + rng_() % 9));
        for (int i = 1; i < n; ++i)
            digits.push_back(char('0' + rng_() % 10));
        // Money-like amounts most of the time, any magnitude otherwise.
        int exponent = rng_() % 2 ? std::uniform_int_distribution<int>(-4, 2)(rng_)
                                  : std::uniform_int_distribution<int>(-40, 25)(rng_);
        bool negative = rng_() % 3 == 0;
        Decimal d;
        d.negative = negative;
        d.exponent = exponent;
        for (char c : digits)
            d.coefficient = d.coefficient * 10 + unsigned(c - '0');
        return {{negative, digits, exponent}, d};
    }

private:
    std::mt19937_64 rng_{20240315};
};

constexpr int kRounds = 200000;

TEST(DecimalProperty, ArithmeticMatchesExactDigitsRoundedTo15) {
    Generator gen;
    // Fewer rounds: the reference's long division is slow.
    for (int i = 0; i < kRounds / 5; ++i) {
        Operands a = gen.next(), b = gen.next();
        // Half the time b sits close to a, where sums cancel and carry.
        if (i % 2) b.decimal.exponent = b.big.exponent = a.big.exponent + int(i % 5) - 2;
        std::string label = positional(a.big);
        label.append(" , ").append(positional(b.big));
        ASSERT_EQ(
            db::oracle::positionalText(db::oracle::roundedToDigits(db::oracle::sum(a.decimal, b.decimal))),
            positional(roundedToDigits(add(a.big, b.big), 15)))
            << "+ " << label;
        Big negB = b.big;
        negB.negative = !negB.negative;
        ASSERT_EQ(db::oracle::positionalText(
                      db::oracle::roundedToDigits(db::oracle::difference(a.decimal, b.decimal))),
                  positional(roundedToDigits(add(a.big, negB), 15)))
            << "- " << label;
        ASSERT_EQ(db::oracle::positionalText(
                      db::oracle::roundedToDigits(db::oracle::product(a.decimal, b.decimal))),
                  positional(roundedToDigits(multiply(a.big, b.big), 15)))
            << "* " << label;
        ASSERT_EQ(db::oracle::positionalText(db::oracle::quotient(a.decimal, b.decimal)),
                  positional(roundedToDigits(divide(a.big, b.big, 40), 15)))
            << "/ " << label;
    }
}

TEST(DecimalProperty, RoundAndTruncMatchExactDigits) {
    Generator gen;
    for (int i = 0; i < kRounds; ++i) {
        Operands a = gen.next();
        int scale = int(i % 30) - 8;
        // ROUND(x, s) is x + 5 * 10^(-s-1) (away from zero) truncated at s.
        Big half{a.big.negative, "5", -scale - 1};
        Big up = add(a.big, half);
        auto truncated = [&](Big x) {
            int keep = int(x.digits.size()) + x.exponent + scale;
            if (keep <= 0) return std::string("0");
            if (keep < int(x.digits.size())) {
                x.exponent += int(x.digits.size()) - keep;
                x.digits.resize(std::size_t(keep));
            }
            return positional(x);
        };
        ASSERT_EQ(db::oracle::positionalText(db::oracle::roundedToScale(a.decimal, scale)), truncated(up))
            << positional(a.big) << " at " << scale;
        ASSERT_EQ(db::oracle::positionalText(db::oracle::truncatedToScale(a.decimal, scale)),
                  truncated(a.big))
            << positional(a.big) << " at " << scale;
    }
}

// Every decimal of at most 15 digits is exactly what its nearest double
// stands for, so results stored as doubles compare as the decimals they are.
TEST(DecimalProperty, FifteenDigitsSurviveTheNearestDouble) {
    Generator gen;
    for (int i = 0; i < kRounds; ++i) {
        Operands a = gen.next();
        double d = db::oracle::toDouble(a.decimal);
        ASSERT_EQ(d, std::strtod((positional(a.big)).c_str(), nullptr)) << positional(a.big);
        auto back = db::oracle::exactDecimal(d);
        ASSERT_TRUE(back.has_value()) << positional(a.big);
        ASSERT_EQ(db::oracle::positionalText(*back), positional(a.big));
    }
    // Binary noise is no such decimal; its nearest one drops the noise.
    EXPECT_FALSE(db::oracle::exactDecimal(0.1 + 0.2).has_value());
    EXPECT_EQ(db::oracle::positionalText(db::oracle::nearestDecimal(0.1 + 0.2)), ".3");
}

} // namespace
