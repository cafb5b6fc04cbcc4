# SPDX-License-Identifier: GPL-3.0-or-later
# Chooses the implementation of the extended-precision arithmetic.
#
#   x87   the processor's own 80-bit unit, where `long double` is that format
#         (x86-64 and i386 with GCC or Clang);
#   mpfr  GNU MPFR emulating the same format bit for bit; used everywhere else,
#         or anywhere with -DMERVOLT_EXTENDED_MPFR=ON.
#
# mervolt_calc is always the library the program uses. Where it is the x87 one,
# mervolt_calc_mpfr is built beside it, where MPFR is there, so that both run
# the same tests here.

option(MERVOLT_EXTENDED_MPFR "Use the portable MPFR arithmetic even where the x87 unit exists" OFF)

include(CheckCXXSourceCompiles)
check_cxx_source_compiles([[
#include <cfloat>
#if !(defined(__x86_64__) || defined(__i386__))
#error not an x87 processor
#endif
static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384 && LDBL_MIN_EXP == -16381,
              "long double is not the x87 80-bit format");
int main() { return 0; }
]] MERVOLT_HAVE_X87_LONG_DOUBLE)

# MPFR is needed where it is the only implementation; beside the x87 one it is
# built only where MPFR is there (MinGW-w64 for Windows has none in Debian).
find_path(MPFR_INCLUDE_DIR mpfr.h)
find_library(MPFR_LIBRARY mpfr)
find_library(GMP_LIBRARY gmp)
if(MPFR_INCLUDE_DIR AND MPFR_LIBRARY AND GMP_LIBRARY)
  add_library(mervolt_mpfr INTERFACE)
  target_include_directories(mervolt_mpfr INTERFACE ${MPFR_INCLUDE_DIR})
  target_link_libraries(mervolt_mpfr INTERFACE ${MPFR_LIBRARY} ${GMP_LIBRARY})
endif()

function(mervolt_add_calc_mpfr target)
  if(NOT TARGET mervolt_mpfr)
    message(FATAL_ERROR "GNU MPFR (mpfr.h, libmpfr, libgmp) is needed for the portable arithmetic")
  endif()
  mervolt_add_calc(${target} mpfr)
  target_link_libraries(${target} PRIVATE mervolt_mpfr)
endfunction()

if(MERVOLT_HAVE_X87_LONG_DOUBLE AND NOT MERVOLT_EXTENDED_MPFR)
  set(MERVOLT_EXTENDED_BACKEND x87 CACHE INTERNAL "The implementation in mervolt_calc")
  mervolt_add_calc(mervolt_calc x87)
  if(TARGET mervolt_mpfr)
    mervolt_add_calc_mpfr(mervolt_calc_mpfr)
  else()
    message(STATUS "GNU MPFR not found: the portable arithmetic is not built beside the x87 one")
  endif()
else()
  set(MERVOLT_EXTENDED_BACKEND mpfr CACHE INTERNAL "The implementation in mervolt_calc")
  mervolt_add_calc_mpfr(mervolt_calc)
endif()
message(STATUS "Extended-precision arithmetic: ${MERVOLT_EXTENDED_BACKEND}")
