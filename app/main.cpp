// SPDX-License-Identifier: GPL-3.0-or-later
#include "mervolt/window/program.h"

int main(int argc, char* argv[])
{
    return mervolt::window::RunProgram(argc, argv);
}
