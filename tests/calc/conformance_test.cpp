// SPDX-License-Identifier: GPL-3.0-or-later
// Every reference case of tests/data/numtext.tsv: reading, writing, rounding,
// storing and arithmetic, computed independently with exact rationals. A
// mismatch is a fault of the code, never of the case.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

#include "extended_text.h"
#include "mervolt/calc/failures.h"
#include "mervolt/calc/numtext.h"

using namespace mervolt::calc;
using namespace mervolt::calc::testing;

namespace {

// Reads the reference table once, groups its rows by the kind in the first column, and runs each
// row of a kind through the calc functions. Every comparison is between texts: runAll cuts off the
// last column as the expected text and hands the rest to the test's lambda. Because outcome turns
// a calc failure into text as well, a row can expect a failure just as it expects a value. The
// count in AllCasesAreThere notices rows that go missing.
struct Case {
    // Counted from 1, so that a failing case can be found in the data file.
    int line;
    // The last field is the expected text; those before it are the inputs, in an order that
    // depends on the kind.
    std::vector<std::string> fields;  // after the kind, unescaped
};

// \\, \t, \n, \r and \xNN.
std::string unescape(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        // Steps past the backslash. An escaped backslash, like a letter without a meaning of its
        // own, falls through to the last branch and stands for itself.
        const char c = text[++i];
        if (c == 't')
            out += '\t';
        else if (c == 'n')
            out += '\n';
        else if (c == 'r')
            out += '\r';
        else if (c == 'x' && i + 2 < text.size()) {
            // For \x41, i is at the x, the two digits after it give 65, and the byte 'A' is added.
            // With fewer than two characters left, the x is kept as a plain letter.
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else
            out += c;
    }
    return out;
}

std::map<std::string, std::vector<Case>> loadCases()
{
    std::map<std::string, std::vector<Case>> cases;
    // Binary mode leaves the bytes untouched. If the file cannot be opened, the loop does not run
    // and the map stays empty, which runAll and the count then report.
    std::ifstream in(MERVOLT_TEST_DATA_DIR "/numtext.tsv", std::ios::binary);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::vector<std::string> fields;
        std::size_t start = 0;
        // Splits at the tabs before unescaping, so a \t written inside a field does not divide it.
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            fields.push_back(unescape(line.substr(start, tab - start)));
        // The piece after the last tab. It is added even when empty, so fields.front() below
        // exists for a blank line too.
        fields.push_back(unescape(line.substr(start)));
        const std::string kind = fields.front();
        fields.erase(fields.begin());
        cases[kind].push_back({number, fields});
    }
    return cases;
}

const std::vector<Case>& casesOf(const std::string& kind)
{
    // Loaded on the first call and kept until the program ends, so the returned references stay
    // valid.
    static const auto cases = loadCases();
    static const std::vector<Case> none;
    const auto it = cases.find(kind);
    return it == cases.end() ? none : it->second;
}

char separatorOf(const std::string& field) { return field.at(0); }

Extended extendedOf(const std::string& field)
{
    // A malformed value throws std::runtime_error, which outcome does not catch, so bad data
    // cannot pass for an expected calc failure.
    const auto value = parseHexExtended(field);
    if (!value)
        throw std::runtime_error("bad extended value in the data: " + field);
    return *value;
}

// Runs an operation and gives its result text, or "ERR:<message>" when it
// fails; a failure of a class that does not match its message is reported.
std::string outcome(const std::function<std::string()>& operation)
{
    try {
        return operation();
    } catch (const Exception& e) {
        const std::string& m = e.message();
        // The message decides which class is required, and typeid accepts exactly that class, not
        // one derived from it. For a conversion only the end of the message is compared, whatever
        // stands before it. An unknown message counts as a wrong class.
        const bool rightClass = m.ends_with("ist kein gültiger Gleitkommawert") ? typeid(e) == typeid(EConvertError)
                                : m == "Gleitkommadivision durch Null"          ? typeid(e) == typeid(EZeroDivide)
                                : m == "Ungültige Gleitkommaoperation"          ? typeid(e) == typeid(EInvalidOp)
                                : m == "Gleitkommaüberlauf"                     ? typeid(e) == typeid(EOverflow)
                                                                                : false;
        return (rightClass ? "ERR:" : "ERR(wrong class):") + m;
    }
}

void runAll(const std::string& kind, const std::function<std::string(const std::vector<std::string>&)>& run)
{
    const auto& cases = casesOf(kind);
    // Without this check a kind with no rows would pass without testing anything.
    ASSERT_FALSE(cases.empty()) << "no " << kind << " cases in numtext.tsv";
    for (const Case& c : cases) {
        SCOPED_TRACE("numtext.tsv line " + std::to_string(c.line));
        // Needs at least one field after the kind, since the last one is left out here.
        const std::vector<std::string> inputs(c.fields.begin(), c.fields.end() - 1);
        EXPECT_EQ(outcome([&] { return run(inputs); }), c.fields.back());
    }
}

TEST(Conformance, AllCasesAreThere)
{
    std::size_t total = 0;
    for (const char* kind : {"read", "readwrite", "write", "round", "round_places", "readround", "store", "arith"})
        total += casesOf(kind).size();
    // Has to be adjusted whenever rows of these eight kinds are added or removed.
    EXPECT_EQ(total, 1261u);
}

TEST(Conformance, Read)
{
    runAll("read", [](const auto& in) { return hexText(StrToFloat(in.at(1), separatorOf(in.at(0)))); });
}

TEST(Conformance, ReadWrite)
{
    runAll("readwrite", [](const auto& in) {
        const char separator = separatorOf(in.at(0));
        return FloatToStr(StrToFloat(in.at(1), separator), separator);
    });
}

TEST(Conformance, Write)
{
    runAll("write", [](const auto& in) { return FloatToStr(extendedOf(in.at(1)), separatorOf(in.at(0))); });
}

TEST(Conformance, Round)
{
    runAll("round", [](const auto& in) { return std::to_string(Round(extendedOf(in.at(0)))); });
}

TEST(Conformance, RoundToPlaces)
{
    runAll("round_places",
           [](const auto& in) { return hexText(RoundToPlaces(extendedOf(in.at(0)), std::stoi(in.at(1)))); });
}

TEST(Conformance, ReadRoundWrite)
{
    runAll("readround", [](const auto& in) {
        const char separator = separatorOf(in.at(0));
        return FloatToStr(RoundToPlaces(StrToFloat(in.at(1), separator), std::stoi(in.at(2))), separator);
    });
}

TEST(Conformance, Store)
{
    runAll("store", [](const auto& in) {
        // The double picks the hexText overload with 13 fraction digits, not the one for Extended.
        const double stored = Store(extendedOf(in.at(0)));
        // Compare bit for bit through the expected text, so -0 and 0 differ.
        return hexText(stored);
    });
}

TEST(Conformance, Arithmetic)
{
    runAll("arith", [](const auto& in) {
        const Extended a = extendedOf(in.at(1));
        const Extended b = extendedOf(in.at(2));
        const std::string& op = in.at(0);
        if (op == "add")
            return hexText(a + b);
        if (op == "sub")
            return hexText(a - b);
        if (op == "mul")
            return hexText(a * b);
        if (op == "div")
            return hexText(a / b);
        // Passes through outcome uncaught, so a misspelt operation fails the test as an exception.
        throw std::runtime_error("unknown operation " + op);
    });
}

}  // namespace
