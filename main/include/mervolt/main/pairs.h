// SPDX-License-Identifier: GPL-3.0-or-later
// The window's two paired converters as data: airflow CFM <-> m³/h and clock
// MHz <-> rating. Each row is one field of a pair: its partner, the
// conversion that leaving it makes, the pair's "=" button and the two
// handlers the field's events run. The window wires its events from this
// table and its pair handlers look their row up in it.
#pragma once

#include <QObject>

#include "mervolt/calc/calculators.h"
#include "mervolt/main/frmzarkfeld.h"

namespace mervolt::main {

struct PairField {
    ControlOf<Edit> field;
    ControlOf<Edit> partner;
    calc::Conversion conversion;  // leaving the field: its text into the partner
    ControlOf<Button> button;
    TFRMzarkfeld::Handler click;  // makes the field the active one
    TFRMzarkfeld::Handler exit;   // converts into the partner
};

// clang-format off
inline constexpr PairField kPairFields[] = {
    // Button1 and BTNrating have no handler, on purpose: pressing one only
    // takes the focus from the field, and leaving the field converts.
    {&TFRMzarkfeld::EDITcfm,    &TFRMzarkfeld::EDITmmmh,   calc::Conversion::CfmToCubicMetres,
     &TFRMzarkfeld::Button1,    &TFRMzarkfeld::EDITcfmClick,    &TFRMzarkfeld::EDITcfmExit},
    {&TFRMzarkfeld::EDITmmmh,   &TFRMzarkfeld::EDITcfm,    calc::Conversion::CubicMetresToCfm,
     &TFRMzarkfeld::Button1,    &TFRMzarkfeld::EDITmmmhClick,   &TFRMzarkfeld::EDITmmmhExit},
    {&TFRMzarkfeld::EDITmhz,    &TFRMzarkfeld::EDITrating, calc::Conversion::MhzToRating,
     &TFRMzarkfeld::BTNrating,  &TFRMzarkfeld::EDITmhzClick,    &TFRMzarkfeld::EDITmhzExit},
    {&TFRMzarkfeld::EDITrating, &TFRMzarkfeld::EDITmhz,    calc::Conversion::RatingToMhz,
     &TFRMzarkfeld::BTNrating,  &TFRMzarkfeld::EDITratingClick, &TFRMzarkfeld::EDITratingExit},
};
// clang-format on

// The row of a pair's field; naming any other field does not compile.
consteval const PairField& PairFieldOf(ControlOf<Edit> field)
{
    for (const PairField& row : kPairFields)
        if (row.field == field)
            return row;
    throw "not a field of a pair";
}

}  // namespace mervolt::main
