// SPDX-License-Identifier: GPL-3.0-or-later
// The powers of ten that scale numbers, each the extended value nearest to
// the exact power. Generated with exact integer arithmetic; the reading tests
// prove every entry against an independent exact computation.
#include "powers_of_ten.h"

namespace mervolt::calc::detail {

// The index is the power itself, and each significand has its top bit set, so all 64 bits carry
// precision: 10^1 is 0xa000000000000000 × 2^-60, that is 10 × 2^60 × 2^-60. Entries up to 10^27
// are exact because 5^27 still fits in 64 bits; from 10^28 on they are rounded.
const std::array<PowerOfTen, 32> kPowersOfTen = {{
    {0x8000000000000000, -63},  // 10^0
    {0xa000000000000000, -60},  // 10^1
    {0xc800000000000000, -57},  // 10^2
    {0xfa00000000000000, -54},  // 10^3
    {0x9c40000000000000, -50},  // 10^4
    {0xc350000000000000, -47},  // 10^5
    {0xf424000000000000, -44},  // 10^6
    {0x9896800000000000, -40},  // 10^7
    {0xbebc200000000000, -37},  // 10^8
    {0xee6b280000000000, -34},  // 10^9
    {0x9502f90000000000, -30},  // 10^10
    {0xba43b74000000000, -27},  // 10^11
    {0xe8d4a51000000000, -24},  // 10^12
    {0x9184e72a00000000, -20},  // 10^13
    {0xb5e620f480000000, -17},  // 10^14
    {0xe35fa931a0000000, -14},  // 10^15
    {0x8e1bc9bf04000000, -10},  // 10^16
    {0xb1a2bc2ec5000000, -7},   // 10^17
    {0xde0b6b3a76400000, -4},   // 10^18
    {0x8ac7230489e80000, 0},    // 10^19
    {0xad78ebc5ac620000, 3},    // 10^20
    {0xd8d726b7177a8000, 6},    // 10^21
    {0x878678326eac9000, 10},   // 10^22
    {0xa968163f0a57b400, 13},   // 10^23
    {0xd3c21bcecceda100, 16},   // 10^24
    {0x84595161401484a0, 20},   // 10^25
    {0xa56fa5b99019a5c8, 23},   // 10^26
    {0xcecb8f27f4200f3a, 26},   // 10^27
    {0x813f3978f8940984, 30},   // 10^28
    {0xa18f07d736b90be5, 33},   // 10^29
    {0xc9f2c9cd04674edf, 36},   // 10^30
    {0xfc6f7c4045812296, 39},   // 10^31
}};

// Entry k holds 10^(32k). For n = 1000, PowerSteps takes 10^8 from the table above, entry 15 here
// (10^480) and entry 1 of the next table (10^512): 8 + 480 + 512 = 1000.
const std::array<PowerOfTen, 16> kPowersOfTen32 = {{
    {0x8000000000000000, -63},   // 10^0
    {0x9dc5ada82b70b59e, 43},    // 10^32
    {0xc2781f49ffcfa6d5, 149},   // 10^64
    {0xefb3ab16c59b14a3, 255},   // 10^96
    {0x93ba47c980e98ce0, 362},   // 10^128
    {0xb616a12b7fe617aa, 468},   // 10^160
    {0xe070f78d3927556b, 574},   // 10^192
    {0x8a5296ffe33cc930, 681},   // 10^224
    {0xaa7eebfb9df9de8e, 787},   // 10^256
    {0xd226fc195c6a2f8c, 893},   // 10^288
    {0x81842f29f2cce376, 1000},  // 10^320
    {0x9fa42700db900ad2, 1106},  // 10^352
    {0xc4c5e310aef8aa17, 1212},  // 10^384
    {0xf28a9c07e9b09c59, 1318},  // 10^416
    {0x957a4ae1ebf7f3d4, 1425},  // 10^448
    {0xb83ed8dc0795a262, 1531},  // 10^480
}};

// Ten entries set the limit |n| < 5120: 5119 div 512 is 9, the last index, while 5120 would index
// past the end.
const std::array<PowerOfTen, 10> kPowersOfTen512 = {{
    {0x8000000000000000, -63},    // 10^0
    {0xe319a0aea60e91c7, 1637},   // 10^512
    {0xc976758681750c17, 3338},   // 10^1024
    {0xb2b8353b3993a7e4, 5039},   // 10^1536
    {0x9e8b3b5dc53d5de5, 6740},   // 10^2048
    {0x8ca554c020a1f0a6, 8441},   // 10^2560
    {0xf9895d25d88b5a8b, 10141},  // 10^3072
    {0xdd5dc8a2bf27f3f8, 11842},  // 10^3584
    {0xc46052028a20979b, 13543},  // 10^4096
    {0xae3511626ed559f0, 15244},  // 10^4608
}};

namespace {

template <std::size_t N> std::array<Extended, N> toExtended(const std::array<PowerOfTen, N>& table)
{
    std::array<Extended, N> values;
    // The false makes the value positive; a negative number gets its sign elsewhere, in the
    // reading steps.
    for (std::size_t i = 0; i < N; ++i)
        values[i] = Extended::fromParts(false, table[i].significand, table[i].exponent);
    return values;
}

}  // namespace

const PowersOfTen& powersOfTen()
{
    // Built once, on the first call, even when threads race to it. PowerSteps keeps pointers to
    // these entries, so they must stay in place for as long as its factors are used; a returned
    // copy would leave them dangling.
    static const PowersOfTen powers{toExtended(kPowersOfTen), toExtended(kPowersOfTen32), toExtended(kPowersOfTen512)};
    return powers;
}

}  // namespace mervolt::calc::detail
