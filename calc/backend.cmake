# x87 80-bit arithmetic where long double is that format.
set(MERVOLT_EXTENDED_BACKEND x87)
mervolt_add_calc(mervolt_calc ${MERVOLT_EXTENDED_BACKEND})
