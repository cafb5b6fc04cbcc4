// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes reading and writing number texts, under both separators.
//
// Every input is read as a text with '.' and with ',' as the separator, and
// its first ten bytes, when there are that many, are also taken as the bits
// of an extended value to write. The properties that must hold:
//
//  * Reading never crashes and never looks past the text: the text is the
//    fuzzer's own buffer, sized exactly, so AddressSanitizer catches a read
//    one byte beyond its end.
//  * A text outside the number grammar fails with EConvertError and exactly
//    the message "'<text>' ist kein gültiger Gleitkommawert"; nothing else is
//    thrown. A text inside the grammar reads unless its value lies beyond the
//    extended range, and then it fails the same way.
//  * A value that reads is close to the decimal its text spells, and zero
//    when its scale (exponent minus fraction digits) is -5120 or less.
//  * Every written text is a number text in its written form: "-" only before
//    a non-zero value, no "+", no blanks, no grouping, no leading or trailing
//    zeros, at most 15 significant digits, at most 23 characters, never
//    "INF" or "NAN", and the separator is the one asked for.
//  * A written text reads back without failure to a value that writes to the
//    same text. The only exceptions, both at the ends of the extended range:
//      - beyondLargestFinite: a text whose 15 digits lie beyond the largest
//        finite extended value (1.18973149535723177e4932), that is
//        "1.18973149535724E4932", fails to read. Exact rounding never writes
//        it (the 16th digit of the largest value is 1, so that value is
//        written "1.18973149535723E4932"), so this one is not expected to
//        occur; it is the only text beyond the range that writing a finite
//        value could give, and reading rightly refuses it;
//      - belowSmallestNormal: a value near the smallest normal one
//        (3.36210314311209351e-4932) can be written as a text below it, such
//        as "3.36210314311209E-4932"; that text reads as a subnormal value,
//        and every subnormal value is written "0".
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "mervolt/calc/extended.h"
#include "mervolt/calc/failures.h"
#include "mervolt/calc/numtext.h"

namespace {

using mervolt::calc::EConvertError;
using mervolt::calc::Extended;

// The 15-digit text just above the largest finite extended value, and the
// digits of the smallest normal one (3.362103143112093506… × 10^-4932).
constexpr std::string_view kAboveLargestFinite = "1#18973149535724E4932";
constexpr std::string_view kSmallestNormalDigits = "3362103143112093506";
constexpr int kSmallestNormalExponent = -4932;

[[noreturn]] void fail(const char* what, std::string_view text, char separator, std::string_view detail = {})
{
    std::fprintf(stderr, "\nPROPERTY FAILED: %s\n  separator '%c'\n  text [%zu] \"", what, separator, text.size());
    for (unsigned char c : text) {
        if (c >= 32 && c < 127 && c != '"' && c != '\\')
            std::fputc(c, stderr);
        else
            std::fprintf(stderr, "\\x%02x", c);
    }
    std::fprintf(stderr, "\"\n");
    if (!detail.empty())
        std::fprintf(stderr, "  %.*s\n", static_cast<int>(detail.size()), detail.data());
    std::abort();
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The grammar of a number text, written out once more on its own: blanks,
// sign, digits, separator and digits (at least one character of these two),
// "E"/"e" with an optional sign and digits of value at most 4999, blanks.
// On success it also gives the parts that spell the value.
struct Spelled {
    bool negative = false;
    std::string digits;  // integer and fraction digits together
    long scale = 0;      // exponent minus the number of fraction digits
};

bool inGrammar(std::string_view t, char separator, Spelled& out)
{
    std::size_t i = 0;
    const std::size_t n = t.size();
    while (i < n && t[i] == ' ')
        ++i;
    if (i < n && (t[i] == '+' || t[i] == '-'))
        out.negative = t[i++] == '-';
    std::size_t mantissaChars = 0;
    while (i < n && isDigit(t[i])) {
        out.digits += t[i++];
        ++mantissaChars;
    }
    long fractionDigits = 0;
    if (i < n && t[i] == separator) {
        ++i;
        ++mantissaChars;
        while (i < n && isDigit(t[i])) {
            out.digits += t[i++];
            ++fractionDigits;
            ++mantissaChars;
        }
    }
    if (mantissaChars == 0)
        return false;
    long exponent = 0;
    if (i < n && (t[i] == 'E' || t[i] == 'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (t[i] == '+' || t[i] == '-'))
            negativeExponent = t[i++] == '-';
        while (i < n && isDigit(t[i])) {
            exponent = exponent * 10 + (t[i++] - '0');
            if (exponent > 4999)
                return false;
        }
        if (negativeExponent)
            exponent = -exponent;
    }
    while (i < n && t[i] == ' ')
        ++i;
    out.scale = exponent - fractionDigits;
    return i == n;
}

// The decimal exponent of the spelled value's leading digit, or nothing for
// zero: d1.d2… × 10^result.
bool leadingExponent(const Spelled& s, long& result)
{
    const std::size_t first = s.digits.find_first_not_of('0');
    if (first == std::string::npos)
        return false;
    result = static_cast<long>(s.digits.size() - first) - 1 + s.scale;
    return true;
}

long double toLongDouble(Extended x)
{
    const long double magnitude = std::ldexp(static_cast<long double>(x.significand()), x.exponent());
    return x.negative() ? -magnitude : magnitude;
}

// The spelled value by the C library, rounded correctly: a reference that
// shares nothing with the code under test.
long double referenceValue(const Spelled& s)
{
    std::string text = s.negative ? "-0" : "0";
    text += s.digits;
    text += "e" + std::to_string(s.scale);
    return std::strtold(text.c_str(), nullptr);
}

std::string malformedMessage(std::string_view text)
{
    return "'" + std::string(text) + "' ist kein gültiger Gleitkommawert";
}

// Written form: [-] then either fixed "I[.F]" or scientific "D[.F]E[-]X",
// with I without leading zeros ("0" alone allowed when a fraction follows or
// the value is zero), F without trailing zeros, X without leading zeros.
void checkWrittenForm(std::string_view t, char separator)
{
    if (t.empty() || t.size() > 23)
        fail("written text is empty or longer than 23", t, separator);
    if (t == "0")
        return;
    std::size_t i = 0;
    if (t[i] == '-')
        ++i;
    const std::size_t integerStart = i;
    while (i < t.size() && isDigit(t[i]))
        ++i;
    const std::size_t integerDigits = i - integerStart;
    if (integerDigits == 0)
        fail("written text has no integer digit", t, separator);
    std::size_t fractionDigits = 0;
    if (i < t.size() && t[i] == separator) {
        const std::size_t fractionStart = ++i;
        while (i < t.size() && isDigit(t[i]))
            ++i;
        fractionDigits = i - fractionStart;
        if (fractionDigits == 0 || t[i - 1] == '0')
            fail("written fraction is empty or ends in zero", t, separator);
    }
    bool scientific = false;
    if (i < t.size() && t[i] == 'E') {
        scientific = true;
        ++i;
        if (i < t.size() && t[i] == '-')
            ++i;
        if (i == t.size() || t[i] == '0')
            fail("written exponent is empty or has a leading zero", t, separator);
        while (i < t.size() && isDigit(t[i]))
            ++i;
    }
    if (i != t.size())
        fail("written text is not in the written form", t, separator);

    const std::string_view integer = t.substr(integerStart, integerDigits);
    std::size_t significant = integerDigits + fractionDigits;
    if (scientific) {
        if (integerDigits != 1 || integer[0] == '0')
            fail("scientific text without one leading digit 1-9", t, separator);
    } else if (integer == "0") {
        if (fractionDigits == 0)
            fail("written text is a signed zero", t, separator);
        // 0.000ddd at most: below 0.0001 the text is scientific.
        const std::string_view fraction = t.substr(integerStart + 2, fractionDigits);
        const std::size_t zeros = fraction.find_first_not_of('0');
        if (zeros > 3)
            fail("fixed text below 0.0001", t, separator);
        significant = fractionDigits - zeros;
    } else {
        if (integer[0] == '0')
            fail("written integer part with a leading zero", t, separator);
        if (integerDigits > 15)
            fail("fixed text of 10^15 or more", t, separator);
    }
    if (significant > 15)
        fail("more than 15 significant digits written", t, separator);
}

// The two exceptions to reading back what was written, at the ends of the
// extended range.
bool beyondLargestFinite(std::string_view written, char separator)
{
    std::string expected(kAboveLargestFinite);
    expected[1] = separator;
    if (!written.empty() && written[0] == '-')
        written.remove_prefix(1);
    return written == expected;
}

bool belowSmallestNormal(std::string_view written, char separator)
{
    Spelled s;
    long lead = 0;
    if (!inGrammar(written, separator, s) || !leadingExponent(s, lead))
        return false;
    if (lead != kSmallestNormalExponent)
        return lead < kSmallestNormalExponent;
    const std::string digits = s.digits.substr(s.digits.find_first_not_of('0'));
    return digits < kSmallestNormalDigits;
}

// Writes x, checks the form, reads it back and writes again.
void checkWrite(Extended x, char separator, std::string_view origin)
{
    const std::string written = mervolt::calc::FloatToStr(x, separator);
    if (written.find("INF") != std::string::npos || written.find("NAN") != std::string::npos)
        fail("infinity or NaN written", written, separator, origin);
    checkWrittenForm(written, separator);
    if ((x.isZero() || x.isSubnormal()) != (written == "0"))
        fail("\"0\" must be written for zero and subnormal values, and only for them", written, separator, origin);

    Extended back;
    try {
        back = mervolt::calc::StrToFloat(written, separator);
    } catch (const EConvertError&) {
        if (beyondLargestFinite(written, separator))
            return;
        fail("written text does not read back", written, separator, origin);
    }
    const std::string again = mervolt::calc::FloatToStr(back, separator);
    if (again != written && !belowSmallestNormal(written, separator))
        fail("written text reads back to a value written differently", written, separator, "written again: " + again);
}

void checkRead(std::string_view text, char separator)
{
    Spelled spelled;
    const bool grammatical = inGrammar(text, separator, spelled);
    Extended value;
    try {
        value = mervolt::calc::StrToFloat(text, separator);
    } catch (const EConvertError& error) {
        if (error.message() != malformedMessage(text))
            fail("malformed-number message is not the text quoted", text, separator, error.message());
        if (grammatical) {
            // Only a value beyond the extended range may fail, or digits that
            // make an integer beyond it (more than 4932 of them) before the
            // scale applies.
            const std::size_t first = spelled.digits.find_first_not_of('0');
            const bool hugeDigits = first != std::string::npos && spelled.digits.size() - first > 4932;
            long lead = 0;
            if (!hugeDigits) {
                if (spelled.scale <= -5120 || !leadingExponent(spelled, lead) || lead < 4932)
                    fail("number text failed to read", text, separator);
                if (lead == 4932 && std::fabs(referenceValue(spelled)) < LDBL_MAX * (1 - 1e-15L))
                    fail("number text below the largest finite value failed to read", text, separator);
            }
        }
        return;
    } catch (const std::exception& error) {
        fail("reading threw something other than EConvertError", text, separator, error.what());
    }
    if (!grammatical)
        fail("malformed text read as a number", text, separator);

    // Close to the spelled decimal: the reading rounds at every step, so allow
    // a little more than one rounding per digit; subnormal results lose
    // precision by design and are only checked for being tiny.
    const long double got = toLongDouble(value);
    const long double want = referenceValue(spelled);
    if (std::signbit(got) != spelled.negative)
        fail("read value has the wrong sign", text, separator);
    if (spelled.scale <= -5120) {
        if (!value.isZero())
            fail("a scale of -5120 or less did not read as zero", text, separator);
    } else if (std::isinf(want)) {
        if (std::fabs(got) < LDBL_MAX * (1 - 1e-15L))
            fail("a text beyond the largest finite value read as a smaller one", text, separator);
    } else if (std::fabs(want) >= LDBL_MIN * 0x1p64L) {
        const long double tolerance =
            std::fabs(want) * 0x1p-64L * (8 + 2 * static_cast<long double>(spelled.digits.size()));
        if (std::fabs(got - want) > tolerance) {
            char detail[96];
            std::snprintf(detail, sizeof detail, "read %.21Lg, expected %.21Lg", got, want);
            fail("read value is not the spelled decimal", text, separator, detail);
        }
    } else if (std::fabs(got) > LDBL_MIN * 0x1p65L) {
        fail("a tiny text read as a large value", text, separator);
    }
    checkWrite(value, separator, text);
}

// Any finite extended value from ten bytes: 64 significand bits, then the
// sign and the 15-bit biased exponent.
bool extendedFromBytes(const std::uint8_t* data, Extended& out)
{
    std::uint64_t significand;
    std::memcpy(&significand, data, sizeof significand);
    const unsigned signExponent = data[8] | (unsigned{data[9]} << 8);
    const bool negative = (signExponent & 0x8000) != 0;
    const int biased = static_cast<int>(signExponent & 0x7fff);
    if (biased == 0x7fff)
        return false;  // infinities and NaNs are never made
    if (biased == 0) {
        significand &= ~(std::uint64_t{1} << 63);
        out = Extended::fromParts(negative, significand, -16445);
    } else {
        significand |= std::uint64_t{1} << 63;
        out = Extended::fromParts(negative, significand, biased - 16383 - 63);
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (char separator : {'.', ','}) {
        checkRead(text, separator);
        Extended x;
        if (size >= 10 && extendedFromBytes(data, x)) {
            checkWrite(x, separator, "value from the first ten bytes");
        }
    }
    return 0;
}
