// SPDX-License-Identifier: GPL-3.0-or-later
// Prints the results of one implementation of the extended arithmetic for a
// stream of random cases, one line per case, inputs and results in exact
// notation. Built once against each implementation; compare_backends runs
// two builds side by side and reports every line where they differ.
//
//   backend_cases <cases> <seed>
//
// Every case draws from its own generator, seeded from the seed and the
// case's number, so a difference in one case never shifts the inputs of the
// next and each reported line can be rerun alone.
//
// The operands lean on the places where an emulation would slip: subnormals
// and the normal boundary, ties of every operation (also on the subnormal and
// the double's grid), the overflow edge, ±0, ±2^63 for rounding, and number
// texts near the ends of the range, with long digit strings, zero runs and
// malformed spellings.
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "mervolt/calc/extended.h"
#include "mervolt/calc/failures.h"
#include "mervolt/calc/numtext.h"

#include "extended_text.h"

namespace {

using mervolt::calc::Extended;

constexpr int kMinExponent = -16445;  // Extended::exponent() of subnormals
constexpr int kMaxExponent = 16320;   // of the largest finite value
constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;

class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next()  // splitmix64
    {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
        z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
        return z ^ (z >> 31);
    }
    // Uniform in [low, high].
    long between(long low, long high)
    {
        return low + static_cast<long>(next() % static_cast<std::uint64_t>(high - low + 1));
    }
    bool chance(int percent) { return between(1, 100) <= percent; }
    bool coin() { return next() & 1; }

private:
    std::uint64_t state_;
};

// --- printing --------------------------------------------------------------

std::string hex(std::uint64_t bits)
{
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%016" PRIx64, bits);
    return buffer;
}

// The exact notation of the reference cases, and a failure as "!<class>".
std::string exact(Extended x) { return mervolt::calc::testing::hexText(x); }

std::string failureName(const std::exception& e) { return "!" + mervolt::calc::testing::ClassNameOf(e); }

// The printed result of one step, or the failure it ended with.
template <typename Step> std::string outcome(Step step)
{
    try {
        return step();
    } catch (const std::exception& e) {
        return failureName(e);
    }
}

std::string quoted(const std::string& text)
{
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\' || c < 32 || c > 126) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02x", c);
            out += buffer;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// --- operands --------------------------------------------------------------

// A value significand × 2^exponent, with the exponent clamped into the range
// where it is representable.
Extended make(bool negative, std::uint64_t significand, long exponent)
{
    if (significand == 0)
        return Extended::fromParts(negative, 0, 0);
    significand |= kTopBit;
    if (exponent > kMaxExponent)
        exponent = kMaxExponent;
    if (exponent < kMinExponent)
        exponent = kMinExponent;
    return Extended::fromParts(negative, significand, static_cast<int>(exponent));
}

// Significands with a character: full random, all ones (odd, so a tie rounds
// up), a lone leading bit, or only a few leading bits (exact results, ties).
std::uint64_t randomSignificand(Random& random)
{
    switch (random.between(0, 9)) {
    case 0:
        return ~std::uint64_t{0};
    case 1:
        return kTopBit;
    case 2:
    case 3: {
        const int bits = static_cast<int>(random.between(1, 40));
        return (random.next() | kTopBit) & ~((std::uint64_t{1} << (64 - bits)) - 1);
    }
    default:
        return random.next() | kTopBit;
    }
}

// A value with a random significand and an exponent in [low, high], drawn
// in this order. (Every draw is a statement of its own: the order in which a
// compiler evaluates arguments differs between processors, and the cases
// must not.)
Extended randomValue(Random& random, bool negative, long low, long high)
{
    const std::uint64_t significand = randomSignificand(random);
    return make(negative, significand, random.between(low, high));
}

Extended randomSubnormal(Random& random)
{
    const std::uint64_t bits = random.next();
    const std::uint64_t significand = bits >> random.between(1, 63);
    return Extended::fromParts(random.coin(), significand == 0 ? 1 : significand, kMinExponent);
}

Extended randomOperand(Random& random)
{
    const bool negative = random.coin();
    switch (random.between(0, 11)) {
    case 0:
        return Extended::fromParts(negative, 0, 0);
    case 1:
        return randomSubnormal(random);
    case 2:  // at the normal boundary
        return randomValue(random, negative, kMinExponent, kMinExponent + 3);
    case 3:  // at the overflow edge
        return randomValue(random, negative, kMaxExponent - 3, kMaxExponent);
    case 4:
    case 5:
    case 6:  // everyday magnitudes
        return randomValue(random, negative, -63 - 80, -63 + 80);
    case 7: {
        const auto bits = static_cast<std::int64_t>(random.next());
        return Extended::fromInt(bits >> random.between(0, 63));
    }
    default:
        return randomValue(random, negative, kMinExponent, kMaxExponent);
    }
}

// A second operand made to meet the first where rounding is delicate.
Extended partner(Random& random, Extended a)
{
    const bool negative = random.coin();
    const int ea = a.isZero() ? 0 : a.exponent();
    switch (random.between(0, 9)) {
    case 0: {  // half an ulp of a, or just beside it: ties of a ± b
        const std::uint64_t nudge = random.between(0, 2);
        return make(negative,
                    nudge == 0   ? kTopBit
                    : nudge == 1 ? kTopBit + 1
                                 : ~std::uint64_t{0},
                    ea - 64 + (nudge == 2 ? -1 : 0));
    }
    case 1: {  // a with its last bits changed: cancellation
        const bool flip = random.coin();
        const std::uint64_t bits = random.next();
        return make(a.negative() != flip, a.significand() ^ (bits >> random.between(40, 63)), ea);
    }
    case 2:
    case 3: {  // a product or a quotient near the overflow edge or the bottom of the range
        static const long targets[] = {16384, 16383, -16381, -16382, -16420, -16444, -16445};
        const long target = targets[random.between(0, 6)];
        const long nudge = random.between(-1, 1);
        const long product = target + nudge - 128 - ea;
        const long quotient = ea - target - nudge;
        const std::uint64_t significand = randomSignificand(random);
        return make(negative, significand, random.coin() ? product : quotient);
    }
    default:
        return randomOperand(random);
    }
}

// Odd significands whose exact product or quotient falls halfway between two
// subnormals (shift 0) or a few places beside that: ties on the subnormal
// grid, where a second rounding would go wrong.
void tiePair(Random& random, Extended& a, Extended& b)
{
    const int bits1 = static_cast<int>(random.between(1, 33));
    const int bits2 = static_cast<int>(random.between(1, 64 - bits1));
    const std::uint64_t m1 = (random.next() >> (64 - bits1)) | 1 | (std::uint64_t{1} << (bits1 - 1));
    const std::uint64_t m2 = (random.next() >> (64 - bits2)) | 1 | (std::uint64_t{1} << (bits2 - 1));
    const long shift = random.between(-2, 2);
    if (random.coin()) {
        // m1 × m2 × 2^-16446 lies halfway between two subnormals when shift is 0.
        const long e1 = random.between(-16000, -100);
        a = Extended::fromParts(random.coin(), m1, static_cast<int>(e1));
        b = Extended::fromParts(random.coin(), m2, static_cast<int>(-16446 - e1 + shift));
    } else {
        // (m1 × m2 × 2^e) ÷ m2 = m1 × 2^e, halfway when e is -16446.
        const long e = random.between(-16000, -130);
        a = Extended::fromParts(random.coin(), m1 * m2, static_cast<int>(e));
        b = Extended::fromParts(random.coin(), m2, static_cast<int>(e + 16446 + shift));
    }
}

// A value to round to an integer: ties, values beside them, and the edges of
// the 64-bit range.
Extended roundingOperand(Random& random)
{
    const bool negative = random.coin();
    switch (random.between(0, 4)) {
    case 0: {  // n + 1/2
        const std::uint64_t bits = random.next();
        return Extended::fromParts(negative, (bits >> random.between(2, 63)) | 1, -1);
    }
    case 1: {  // around ±2^63
        const bool below = random.coin();
        const auto step = static_cast<std::uint64_t>(random.between(0, 3));
        const std::uint64_t significand = below ? ~std::uint64_t{0} - step : kTopBit + step;
        return make(negative, significand, random.between(-2, 1));
    }
    case 2:
        return randomValue(random, negative, -66, 2);
    default:
        return randomOperand(random);
    }
}

// A value to store into a double: the double's overflow edge, its subnormal
// range and its ties on both grids.
Extended storingOperand(Random& random)
{
    const bool negative = random.coin();
    long exponent;
    switch (random.between(0, 4)) {
    case 0:
        exponent = 1024 - 64 - random.between(0, 1);
        break;
    case 1:
    case 2:
        exponent = random.between(-1074 - 64 - 2, -1022 - 64 + 1);
        break;
    case 3:
        return randomOperand(random);
    default:
        exponent = random.between(-1100, 1100);
        break;
    }
    std::uint64_t significand = randomSignificand(random);
    if (random.chance(60)) {
        // The bits the double drops: 11 for a normal double, more below.
        const long valueExponent = exponent + 64;  // value in [2^(e-1), 2^e)
        long dropped = valueExponent < -1021 ? -valueExponent - 1010 : 11;
        if (dropped > 63)
            dropped = 63;
        const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
        significand &= ~((half << 1) - 1);
        significand |= half;  // exactly halfway
        significand += static_cast<std::uint64_t>(random.between(-1, 1));
    }
    return make(negative, significand, exponent);
}

// --- number texts ----------------------------------------------------------

std::string digits(Random& random, long count)
{
    std::string out;
    for (long i = 0; i < count; ++i)
        out += static_cast<char>('0' + random.between(0, 9));
    return out;
}

std::string numberText(Random& random, char separator)
{
    std::string text;
    if (random.chance(10))
        text.append(static_cast<std::size_t>(random.between(1, 3)), ' ');
    switch (random.between(0, 3)) {
    case 0:
        text += '-';
        break;
    case 1:
        text += '+';
        break;
    default:
        break;
    }
    // Digits before and after the separator, mostly up to the 19 or so that
    // fit the significand, sometimes many more.
    const int shape = static_cast<int>(random.between(0, 9));
    long integerDigits = random.between(0, 20);
    long fractionDigits = random.between(0, 20);
    if (shape == 0)
        integerDigits = random.between(20, 80);
    if (shape == 1)
        fractionDigits = random.between(20, 80);
    std::string integer = digits(random, integerDigits);
    std::string fraction = digits(random, fractionDigits);
    if (shape == 2 && !integer.empty())  // a tie-like tail: …5000…
        integer.back() = '5';
    if (shape == 3)
        integer = "1" + std::string(static_cast<std::size_t>(random.between(4900, 4960)), '0');
    if (shape == 4)
        fraction = std::string(static_cast<std::size_t>(random.between(4900, 5200)), '0') + "1";
    if (integer.empty() && fraction.empty() && random.chance(80))
        integer = digits(random, 1);
    text += integer;
    if (!fraction.empty() || random.chance(20))
        text += separator + fraction;

    if (random.chance(60)) {
        text += random.coin() ? 'e' : 'E';
        // Aim the value at the ends of the range now and then.
        long exponent;
        switch (random.between(0, 5)) {
        case 0:
            exponent = 4932 - integerDigits + random.between(-2, 2);
            break;
        case 1:
            exponent = -4932 - integerDigits - random.between(-2, 25);
            break;
        case 2:
            exponent = random.between(4990, 5010);
            break;
        default:
            exponent = random.between(-40, 40);
            break;
        }
        if (exponent < 0)
            text += '-';
        else if (random.coin())
            text += '+';
        if (random.chance(10))
            text += "00";
        if (!random.chance(5))  // "1e-" has no digits
            text += std::to_string(exponent < 0 ? -exponent : exponent);
    }
    if (random.chance(10))
        text.append(static_cast<std::size_t>(random.between(1, 3)), ' ');

    if (random.chance(5)) {  // a slip that makes most texts malformed
        static const char slips[] = " \t+-.,eEx0";
        const auto at = static_cast<std::size_t>(random.between(0, static_cast<long>(text.size())));
        text.insert(at, 1, slips[random.between(0, static_cast<long>(sizeof slips) - 2)]);
    }
    return text;
}

// --- cases -----------------------------------------------------------------

std::string arithmetic(Extended a, Extended b)
{
    using namespace mervolt::calc;
    std::string line = "A " + exact(a) + " " + exact(b) + " =";
    line += " " + outcome([&] { return exact(a + b); });
    line += " " + outcome([&] { return exact(a - b); });
    line += " " + outcome([&] { return exact(a * b); });
    line += " " + outcome([&] { return exact(a / b); });
    const auto order = a <=> b;
    line += order < 0 ? " <" : order > 0 ? " >" : order == 0 ? " ==" : " ?";
    return line;
}

std::string unary(Extended round, Extended store, Extended write)
{
    using namespace mervolt::calc;
    std::string line = "U " + exact(round) + " " + exact(store) + " " + exact(write) + " =";
    line += " " + outcome([&] { return std::to_string(Round(round)); });
    line += " " + outcome([&] {
                const double d = Store(store);
                std::uint64_t bits;
                std::memcpy(&bits, &d, sizeof bits);
                return hex(bits);
            });
    line += " " + outcome([&] { return FloatToStr(write, '.'); });
    return line;
}

std::string conversions(Random& random)
{
    // Any finite double, and any 64-bit integer, converts exactly.
    std::uint64_t bits;
    double d;
    do {
        bits = random.next();
        if (random.chance(30))
            bits >>= 1 + random.between(0, 12);
        if (random.chance(20))
            bits &= 0x800fffffffffffff;  // a subnormal double
        std::memcpy(&d, &bits, sizeof d);
    } while (!std::isfinite(d));
    const auto n = static_cast<std::int64_t>(random.next());
    return "C " + hex(bits) + " " + std::to_string(n) + " = " + exact(Extended::fromDouble(d)) + " " +
           exact(Extended::fromInt(n));
}

std::string text(Random& random)
{
    using namespace mervolt::calc;
    const char separator = random.chance(80) ? '.' : ',';
    const std::string input = numberText(random, separator);
    std::string line = "T " +
                       quoted(input.size() > 200 ? input.substr(0, 40) + "..." + std::to_string(input.size()) : input) +
                       " " + separator + " =";
    // (Long texts are shortened in the line; the seed and case number rebuild them.)
    Extended value;
    try {
        value = StrToFloat(input, separator);
    } catch (const std::exception& e) {
        return line + " " + failureName(e);
    }
    line += " " + exact(value) + " " + FloatToStr(value, separator);
    for (int places = 0; places <= 2; ++places)
        line += " " + outcome([&] { return exact(RoundToPlaces(value, places)); });
    return line;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <cases> <seed>\n", argv[0]);
        return 2;
    }
    const long cases = std::strtol(argv[1], nullptr, 10);
    const std::uint64_t seed = std::strtoull(argv[2], nullptr, 10);
    std::string out;
    for (long i = 0; i < cases; ++i) {
        Random random(seed * 0x100000001b3 + static_cast<std::uint64_t>(i));
        Extended a = randomOperand(random);
        Extended b = partner(random, a);
        if (random.chance(10))
            tiePair(random, a, b);
        out = std::to_string(i) + " " + arithmetic(a, b) + "\n";
        const Extended toRound = roundingOperand(random);
        const Extended toStore = storingOperand(random);
        const Extended toWrite = randomOperand(random);
        out += std::to_string(i) + " " + unary(toRound, toStore, toWrite) + "\n";
        if (i % 8 == 0)
            out += std::to_string(i) + " " + conversions(random) + "\n";
        out += std::to_string(i) + " " + text(random) + "\n";
        std::fputs(out.c_str(), stdout);
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
