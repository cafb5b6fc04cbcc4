// SPDX-License-Identifier: GPL-3.0-or-later
#include "mervolt/main/layout.h"

#include <QFontMetrics>
#include <QTimer>
#include <QWidget>

#include <algorithm>

#include "mervolt/main/frmzarkfeld.h"

namespace mervolt::main {

namespace {

using F = TFRMzarkfeld;

// Holds the window's layout as tables, a row for each control and timer, and works out where the
// window goes and how far the layout is scaled. A row ties its texts, rectangle and font to a
// member of the window through a pointer to member, so the tables can be walked without naming
// controls in code. Children name their group box by string, and a group box's row stands before
// its children's, so a walk in table order meets the parent first. The two functions at the end
// keep no state and depend on the screen values passed in and the fonts available.
constexpr FontSpec kSans11{Face::Window, 11, false};
// Bold marks the calculated values: the rows of kind Output use this font, while the fields a user
// types into use the regular one.
constexpr FontSpec kSans11Bold{Face::Window, 11, true};
// For the units and signs beside the fields, such as MHz, Volt and the + after the rating.
constexpr FontSpec kSans16{Face::Window, 16, false};
// For the equals signs, both on the calculating buttons and on the label between the two airflow
// fields.
constexpr FontSpec kSans16Bold{Face::Window, 16, true};
constexpr FontSpec kSmall9{Face::Small, 9, false};

// The order is part of the calculation: BTNumrechnenClick passes the list's current index, not its
// text, to ConvertMemoryClock. The row of COBram starts at index 1, which has to stay the position
// of its starting text, DDR.
constexpr const char* kRamItems[] = {"SDR", "DDR", "QDR"};
// Unlike the memory types, these are read as text by BTNrechnenClick, so their order does not
// affect the result. They are written with a point, the form PresetNumberText takes to put in the
// locale's separator. Each is six characters long, which just fits the typing limit of 6 in the
// row of COBfsb.
constexpr const char* kFsbItems[] = {"100.00", "133.33", "166.67", "200.00"};
// A name's position selects its preset, because applyCpuPreset hands the current index to
// CpuPresetFor. Inserting or reordering names therefore needs the same change in the presets, or a
// type would get another one's voltage and power factor. The list starts with no entry current, so
// no preset is implied before the user chooses a type.
constexpr const char* kCpuItems[] = {
    "Athlon XP",        "Athlon Thunderbird", "Pentium IV (Willamette)", "Pentium IV (Northwood)",
    "Duron (Spitfire)", "Duron (Morgan)",
};

// Stands for no typing limit, no current entry and no place in the tab order. Zero could not do
// this, as it is a real list index and the first tab number; -1 is also what activatePair sets to
// lift a typing limit and what a Qt combo box reports when nothing is selected.
constexpr int kNone = -1;
// An empty span rather than a null pointer, so a loop over a row's items simply runs zero times.
constexpr std::span<const char* const> kNoItems{};

// clang-format off
const ControlSpec kControls[] = {
// name          kind                  parent        rectangle           font         tab    stop   member
//  text / caption       limit  items      index  accessible name                         announced as (%1: the text)
{"GBOXram",      Kind::GroupBox,       nullptr,      {8, 8, 281, 73},    kWindowFont, 0,     false, &F::GBOXram,
    "RAM",               kNone, kNoItems,  kNone, nullptr,                                nullptr},
{"EDITns",       Kind::Edit,           "GBOXram",    {8, 16, 25, 21},    kSans11,     0,     true,  &F::EDITns,
    "",                  3,     kNoItems,  kNone, "Memory access time in nanoseconds",    nullptr},
{"Label1",       Kind::Label,          "GBOXram",    {32, 16, 17, 20},   kSans16,     kNone, false, &F::Label1,
    "ns",                kNone, kNoItems,  kNone, nullptr,                                nullptr},
{"COBram",       Kind::ComboBox,       "GBOXram",    {112, 16, 49, 21},  kSans11,     1,     true,  &F::COBram,
    "DDR",               kNone, kRamItems, 1,     "Memory type",                          nullptr},
{"BTNumrechnen", Kind::Button,         "GBOXram",    {232, 16, 41, 25},  kSans16Bold, 2,     true,  &F::BTNumrechnen,
    "=",                 kNone, kNoItems,  kNone, "Convert access time",                  nullptr},
{"EDITnsmhz",    Kind::Output,         "GBOXram",    {8, 40, 49, 21},    kSans11Bold, 3,     false, &F::EDITnsmhz,
    "",                  kNone, kNoItems,  kNone, "Memory clock in MHz",                  "Memory clock %1 MHz"},
{"Label2",       Kind::Label,          "GBOXram",    {56, 40, 33, 20},   kSans16,     kNone, false, &F::Label2,
    "MHz",               kNone, kNoItems,  kNone, nullptr,                                nullptr},
{"EDITmhz1",     Kind::Output,         "GBOXram",    {112, 40, 49, 21},  kSans11Bold, 4,     false, &F::EDITmhz1,
    "",                  kNone, kNoItems,  kNone, "Effective memory clock in MHz",        "effective %1 MHz"},
{"Label3",       Kind::Label,          "GBOXram",    {160, 40, 70, 20},  kSans16,     kNone, false, &F::Label3,
    "MHz (eff.)",        kNone, kNoItems,  kNone, nullptr,                                nullptr},

{"GroupBox1",    Kind::GroupBox,       nullptr,      {8, 88, 281, 49},   kWindowFont, 1,     false, &F::GroupBox1,
    "CFM <--> m³/h",     kNone, kNoItems,  kNone, nullptr,                                nullptr},
{"EDITcfm",      Kind::Edit,           "GroupBox1",  {8, 16, 49, 21},    kSans11,     0,     true,  &F::EDITcfm,
    "",                  6,     kNoItems,  kNone, "Airflow in cubic feet per minute",     "%1 cubic feet per minute"},
{"Label12",      Kind::Label,          "GroupBox1",  {56, 16, 34, 20},   kSans16,     kNone, false, &F::Label12,
    "CFM",               kNone, kNoItems,  kNone, nullptr,                                nullptr},
{"Label14",      Kind::Label,          "GroupBox1",  {104, 16, 11, 20},  kSans16Bold, kNone, false, &F::Label14,
    "=",                 kNone, kNoItems,  kNone, nullptr,                                nullptr},
{"EDITmmmh",     Kind::Edit,           "GroupBox1",  {128, 16, 49, 21},  kSans11,     1,     true,  &F::EDITmmmh,
    "",                  6,     kNoItems,  kNone, "Airflow in cubic metres per hour",     "%1 cubic metres per hour"},
{"Label13",      Kind::Label,          "GroupBox1",  {176, 16, 31, 20},  kSans16,     kNone, false, &F::Label13,
    "m³/h",              kNone, kNoItems,  kNone, nullptr,                                nullptr},
{"Button1",      Kind::Button,         "GroupBox1",  {232, 16, 41, 25},  kSans16Bold, 2,     true,  &F::Button1,
    "=",                 kNone, kNoItems,  kNone, "Convert airflow",                      nullptr},

{"GBOXrating",   Kind::GroupBox,       nullptr,      {8, 144, 281, 73},  kWindowFont, 2,     false, &F::GBOXrating,
    "Rating",            kNone, kNoItems,  kNone, nullptr,                                nullptr},
{"LBLmhz",       Kind::Label,          "GBOXrating", {8, 16, 51, 13},    kSans11,     kNone, false, &F::LBLmhz,
    "CPU clock",         kNone, kNoItems,  kNone, nullptr,                                nullptr},
{"EDITmhz",      Kind::Edit,           "GBOXrating", {112, 16, 41, 21},  kSans11,     0,     true,  &F::EDITmhz,
    "",                  6,     kNoItems,  kNone, "Processor clock in MHz",               "processor clock %1 MHz"},
{"Label11",      Kind::Label,          "GBOXrating", {152, 16, 33, 20},  kSans16,     kNone, false, &F::Label11,
    "MHz",               kNone, kNoItems,  kNone, nullptr,                                nullptr},
{"BTNrating",    Kind::Button,         "GBOXrating", {232, 16, 41, 25},  kSans16Bold, 1,     true,  &F::BTNrating,
    "=",                 kNone, kNoItems,  kNone, "Convert rating",                       nullptr},
{"LBLrating",    Kind::Label,          "GBOXrating", {8, 40, 34, 13},    kSans11,     kNone, false, &F::LBLrating,
    "Rating:",           kNone, kNoItems,  kNone, nullptr,                                nullptr},
{"EDITrating",   Kind::Edit,           "GBOXrating", {112, 40, 41, 21},  kSans11,     2,     false, &F::EDITrating,
    "",                  6,     kNoItems,  kNone, "Performance rating",                   "performance rating %1"},
{"Label15",      Kind::Label,          "GBOXrating", {152, 40, 9, 20},   kSans16,     kNone, false, &F::Label15,
    "+",                 kNone, kNoItems,  kNone, nullptr,                                nullptr},

{"GBOXcpu",      Kind::GroupBox,       nullptr,      {8, 224, 281, 169}, kWindowFont, 3,     false, &F::GBOXcpu,
    "CPU",               kNone, kNoItems,  kNone, nullptr,                                nullptr},
{"LBLmulti",     Kind::Label,          "GBOXcpu",    {8, 16, 41, 13},    kSans11,     kNone, false, &F::LBLmulti,
    "Multiplier",        kNone, kNoItems,  kNone, nullptr,                                nullptr},
{"EDITmulti",    Kind::Edit,           "GBOXcpu",    {96, 16, 33, 21},   kSans11,     0,     true,  &F::EDITmulti,
    "",                  4,     kNoItems,  kNone, "Clock multiplier",                     "multiplier %1"},
{"BTNrechnen",   Kind::Button,         "GBOXcpu",    {232, 16, 41, 25},  kSans16Bold, 4,     true,  &F::BTNrechnen,
    "=",                 kNone, kNoItems,  kNone, "Calculate processor clocks and power", nullptr},
{"Label4",       Kind::Label,          "GBOXcpu",    {8, 40, 49, 13},    kSans11,     kNone, false, &F::Label4,
    "FSB clock",         kNone, kNoItems,  kNone, nullptr,                                nullptr},
{"COBfsb",       Kind::NumberComboBox, "GBOXcpu",    {96, 40, 65, 21},   kSans11,     1,     true,  &F::COBfsb,
    "133.33",            6,     kFsbItems, kNone, "Front-side bus clock in MHz",          nullptr},
{"Label6",       Kind::Label,          "GBOXcpu",    {168, 40, 33, 20},  kSans16,     kNone, false, &F::Label6,
    "MHz",               kNone, kNoItems,  kNone, nullptr,                                nullptr},
{"Label16",      Kind::Label,          "GBOXcpu",    {8, 64, 45, 13},    kSans11,     kNone, false, &F::Label16,
    "CPU type",          kNone, kNoItems,  kNone, nullptr,                                nullptr},
{"COBcputyp",    Kind::ComboBox,       "GBOXcpu",    {96, 64, 137, 21},  kSans11,     2,     true,  &F::COBcputyp,
    "",                  kNone, kCpuItems, kNone, "Processor type",                       nullptr},
{"Label17",      Kind::Label,          "GBOXcpu",    {8, 88, 68, 13},    kSans11,     kNone, false, &F::Label17,
    "CORE voltage",      kNone, kNoItems,  kNone, nullptr,                                nullptr},
{"EDITvcore",    Kind::Edit,           "GBOXcpu",    {96, 88, 49, 21},   kSans11,     3,     true,  &F::EDITvcore,
    "",                  4,     kNoItems,  kNone, "Core voltage in volts",                "core voltage %1 volts"},
{"Label19",      Kind::Label,          "GBOXcpu",    {152, 88, 28, 20},  kSans16,     kNone, false, &F::Label19,
    "Volt",              kNone, kNoItems,  kNone, nullptr,                                nullptr},
{"Label18",      Kind::Label,          "GBOXcpu",    {224, 104, 30, 13}, kWindowFont, kNone, false, &F::Label18,
    "Power",             kNone, kNoItems,  kNone, nullptr,                                nullptr},
{"Label5",       Kind::Label,          "GBOXcpu",    {8, 120, 25, 13},   kSans11,     kNone, false, &F::Label5,
    "CPU:",              kNone, kNoItems,  kNone, nullptr,                                nullptr},
{"Label8",       Kind::Label,          "GBOXcpu",    {80, 120, 25, 13},  kSans11,     kNone, false, &F::Label8,
    "AGP:",              kNone, kNoItems,  kNone, nullptr,                                nullptr},
{"Label7",       Kind::Label,          "GBOXcpu",    {152, 120, 20, 13}, kSans11,     kNone, false, &F::Label7,
    "PCI:",              kNone, kNoItems,  kNone, nullptr,                                nullptr},
{"Label21",      Kind::Label,          "GBOXcpu",    {224, 120, 51, 13}, kWindowFont, kNone, false, &F::Label21,
    "Dissipation",       kNone, kNoItems,  kNone, nullptr,                                nullptr},
{"EDITcpu",      Kind::Output,         "GBOXcpu",    {8, 136, 49, 21},   kSans11Bold, 5,     false, &F::EDITcpu,
    "",                  kNone, kNoItems,  kNone, "Core clock in MHz",                    "Core clock %1 MHz"},
{"EDITagp",      Kind::Output,         "GBOXcpu",    {80, 136, 49, 21},  kSans11Bold, 6,     false, &F::EDITagp,
    "",                  kNone, kNoItems,  kNone, "AGP bus clock in MHz",                 "AGP %1 MHz"},
{"EDITpci",      Kind::Output,         "GBOXcpu",    {152, 136, 49, 21}, kSans11Bold, 7,     false, &F::EDITpci,
    "",                  kNone, kNoItems,  kNone, "PCI bus clock in MHz",                 "PCI %1 MHz"},
{"EDITabwaerme", Kind::Output,         "GBOXcpu",    {224, 136, 49, 21}, kSans11Bold, 8,     false, &F::EDITabwaerme,
    "",                  kNone, kNoItems,  kNone, "Power dissipation in watts",           "power dissipation %1"},

{"Label9",       Kind::Label,          nullptr,      {8, 400, 83, 13},   kWindowFont, kNone, false, &F::Label9,
    "© Mervolt authors", kNone, kNoItems,  kNone, nullptr,                                nullptr},
{"BTNhalt",      Kind::Button,         nullptr,      {114, 400, 69, 27}, kWindowFont, 4,     true,  &F::BTNhalt,
    "Close",             kNone, kNoItems,  kNone, "Close",                                nullptr},
{"Label10",      Kind::Label,          nullptr,      {232, 400, 56, 13}, kWindowFont, kNone, false, &F::Label10,
    " Version 1.4",      kNone, kNoItems,  kNone, nullptr,                                nullptr},
{"Label20",      Kind::Label,          nullptr,      {8, 416, 55, 12},   kSmall9,     kNone, false, &F::Label20,
    "Contact: F1",       kNone, kNoItems,  kNone, nullptr,                                nullptr},
};

const TimerSpec kTimers[] = {
    {"Timer1", 2000, true, &F::Timer1},
    {"Timer2", 1, false, &F::Timer2},
};
// clang-format on

}  // namespace

// Rectangles are relative to the parent, and tab numbers count afresh within each parent: the four
// group boxes take 0 to 3 in the window and the Close button 4. Tab numbers, not row order, give
// the sequence; BTNrechnen is the third row in its group box but has number 4, after the inputs.
// The span points into a static array and stays valid for the whole run.
std::span<const ControlSpec> FormControls() { return kControls; }

std::span<const TimerSpec> FormTimers() { return kTimers; }

// Moves the wanted window position just far enough for the frame to lie within the available area.
// The size has to include the window's frame, or the borders and title bar could still stick out.
QPoint WindowPlaceIn(QSize frame, const QRect& available)
{
    const auto along = [](int wanted, int size, int start, int length) {
        // The far edge is applied first and the near edge last, so the near edge wins when the
        // window does not fit. With start 0, length 1000 and size 300, a wanted 800 becomes 700;
        // with size 1200 the far limit is -200 and the result is 0, which keeps the top left
        // corner in view.
        return std::max(start, std::min(wanted, start + length - size));
    };
    // Both axes are limited independently, and adding the area's own origin keeps the result right
    // on a screen that does not start at 0, 0.
    return {along(kWindowPosition.x(), frame.width(), available.x(), available.width()),
            along(kWindowPosition.y(), frame.height(), available.y(), available.height())};
}

// Derives the scale from the measured height of text in the window font, not from the dpi ratio
// alone, so the layout also follows a substituted font whose characters are taller or shorter than
// those it was drawn for.
LayoutScale LayoutScaleFor(int logicalDpi)
{
    // A copy, because the size is changed below while the table rows go on using kWindowFont as it
    // is.
    FontSpec font = kWindowFont;
    // Multiplying before dividing keeps the fraction until the end: a size of 11 at one and a half
    // times kLayoutDpi gives 16, from 16.5 cut down, whereas dividing first would leave it at 11.
    if (logicalDpi != kLayoutDpi)
        font.pixelSize = font.pixelSize * logicalDpi / kLayoutDpi;
    // For a string, Qt makes this rectangle at least as high as the font's line height, so the
    // result reflects the whole font and not just the outline of the digit.
    const int textHeight = QFontMetrics(FontOf(font)).boundingRect(QStringLiteral("0")).height();
    if (textHeight <= 0)
        return {};  // no font to measure: as laid out
    // Passed on as two whole numbers instead of a quotient, so no precision is lost here: 20 over
    // 13, for instance, would shrink to 1 in integer division.
    return {textHeight, kLayoutTextHeight};
}

}  // namespace mervolt::main
