// SPDX-License-Identifier: GPL-3.0-or-later
// The window as the tests expect to find it: every control by its name, its
// kind, its parent, its rectangle at the usual scale (a "0" 13 pixels high),
// its font and the text it starts with. Written down on its own, from the
// window as it was laid out, never taken from the window's own table of
// controls: the layout and start-up tests compare the real window with it.
#pragma once

#include <QRect>

namespace mervolt::main::testing {

enum class Is { Input, Output, Combo, Button, Label, Group };

// The fonts, by face, pixel size and weight.
enum Font : char {
    W11,   // the window's face: 11 px
    W11B,  // 11 px bold
    W16,   // 16 px
    W16B,  // 16 px bold
    S9,    // the contact line's small face, 9 px
};

struct ExpectedControl {
    const char* name;
    Is kind;
    const char* parent;  // nullptr: the window
    QRect rect;
    Font font;
    const char* text;  // caption, label text, field text or a list's text; nullptr: not stated
};

// clang-format off
inline constexpr ExpectedControl kExpectedLayout[] = {
    {"GBOXram",      Is::Group,  nullptr,      {8, 8, 281, 73},    W11,  "RAM"},
    {"EDITns",       Is::Input,  "GBOXram",    {8, 16, 25, 21},    W11,  ""},
    {"Label1",       Is::Label,  "GBOXram",    {32, 16, 17, 20},   W16,  "ns"},
    {"COBram",       Is::Combo,  "GBOXram",    {112, 16, 49, 21},  W11,  "DDR"},
    {"BTNumrechnen", Is::Button, "GBOXram",    {232, 16, 41, 25},  W16B, "="},
    {"EDITnsmhz",    Is::Output, "GBOXram",    {8, 40, 49, 21},    W11B, ""},
    {"Label2",       Is::Label,  "GBOXram",    {56, 40, 33, 20},   W16,  "MHz"},
    {"EDITmhz1",     Is::Output, "GBOXram",    {112, 40, 49, 21},  W11B, ""},
    {"Label3",       Is::Label,  "GBOXram",    {160, 40, 70, 20},  W16,  "MHz (eff.)"},
    {"GroupBox1",    Is::Group,  nullptr,      {8, 88, 281, 49},   W11,  "CFM <--> m³/h"},
    {"EDITcfm",      Is::Input,  "GroupBox1",  {8, 16, 49, 21},    W11,  ""},
    {"Label12",      Is::Label,  "GroupBox1",  {56, 16, 34, 20},   W16,  "CFM"},
    {"Label14",      Is::Label,  "GroupBox1",  {104, 16, 11, 20},  W16B, "="},
    {"EDITmmmh",     Is::Input,  "GroupBox1",  {128, 16, 49, 21},  W11,  ""},
    {"Label13",      Is::Label,  "GroupBox1",  {176, 16, 31, 20},  W16,  "m³/h"},
    {"Button1",      Is::Button, "GroupBox1",  {232, 16, 41, 25},  W16B, "="},
    {"GBOXrating",   Is::Group,  nullptr,      {8, 144, 281, 73},  W11,  "Rating"},
    {"LBLmhz",       Is::Label,  "GBOXrating", {8, 16, 51, 13},    W11,  "CPU clock"},
    {"EDITmhz",      Is::Input,  "GBOXrating", {112, 16, 41, 21},  W11,  ""},
    {"Label11",      Is::Label,  "GBOXrating", {152, 16, 33, 20},  W16,  "MHz"},
    {"BTNrating",    Is::Button, "GBOXrating", {232, 16, 41, 25},  W16B, "="},
    {"LBLrating",    Is::Label,  "GBOXrating", {8, 40, 34, 13},    W11,  "Rating:"},
    {"EDITrating",   Is::Input,  "GBOXrating", {112, 40, 41, 21},  W11,  ""},
    {"Label15",      Is::Label,  "GBOXrating", {152, 40, 9, 20},   W16,  "+"},
    {"GBOXcpu",      Is::Group,  nullptr,      {8, 224, 281, 169}, W11,  "CPU"},
    {"LBLmulti",     Is::Label,  "GBOXcpu",    {8, 16, 41, 13},    W11,  "Multiplier"},
    {"EDITmulti",    Is::Input,  "GBOXcpu",    {96, 16, 33, 21},   W11,  ""},
    {"BTNrechnen",   Is::Button, "GBOXcpu",    {232, 16, 41, 25},  W16B, "="},
    {"Label4",       Is::Label,  "GBOXcpu",    {8, 40, 49, 13},    W11,  "FSB clock"},
    {"COBfsb",       Is::Combo,  "GBOXcpu",    {96, 40, 65, 21},   W11,  "133.33"},
    {"Label6",       Is::Label,  "GBOXcpu",    {168, 40, 33, 20},  W16,  "MHz"},
    {"Label16",      Is::Label,  "GBOXcpu",    {8, 64, 45, 13},    W11,  "CPU type"},
    {"COBcputyp",    Is::Combo,  "GBOXcpu",    {96, 64, 137, 21},  W11,  ""},
    {"Label17",      Is::Label,  "GBOXcpu",    {8, 88, 68, 13},    W11,  "CORE voltage"},
    {"EDITvcore",    Is::Input,  "GBOXcpu",    {96, 88, 49, 21},   W11,  ""},
    {"Label19",      Is::Label,  "GBOXcpu",    {152, 88, 28, 20},  W16,  "Volt"},
    {"Label18",      Is::Label,  "GBOXcpu",    {224, 104, 30, 13}, W11,  "Power"},
    {"Label5",       Is::Label,  "GBOXcpu",    {8, 120, 25, 13},   W11,  "CPU:"},
    {"Label8",       Is::Label,  "GBOXcpu",    {80, 120, 25, 13},  W11,  "AGP:"},
    {"Label7",       Is::Label,  "GBOXcpu",    {152, 120, 20, 13}, W11,  "PCI:"},
    {"Label21",      Is::Label,  "GBOXcpu",    {224, 120, 51, 13}, W11,  "Dissipation"},
    {"EDITcpu",      Is::Output, "GBOXcpu",    {8, 136, 49, 21},   W11B, ""},
    {"EDITagp",      Is::Output, "GBOXcpu",    {80, 136, 49, 21},  W11B, ""},
    {"EDITpci",      Is::Output, "GBOXcpu",    {152, 136, 49, 21}, W11B, ""},
    {"EDITabwaerme", Is::Output, "GBOXcpu",    {224, 136, 49, 21}, W11B, ""},
    {"Label9",       Is::Label,  nullptr,      {8, 400, 83, 13},   W11,  nullptr},
    {"BTNhalt",      Is::Button, nullptr,      {114, 400, 69, 27}, W11,  "Close"},
    {"Label10",      Is::Label,  nullptr,      {232, 400, 56, 13}, W11,  " Version 1.4"},
    {"Label20",      Is::Label,  nullptr,      {8, 416, 55, 12},   S9,   nullptr},
};
// clang-format on

}  // namespace mervolt::main::testing
