# Prints the DOS program's file size and how much of its 64 KiB segment code, data and
# zeroed data take, from the link map.
file(SIZE "${PROGRAM}" size)
file(STRINGS "${MAP}" bss_end REGEX "__bss_end")
string(REGEX MATCH "^ *([0-9a-fA-F]+)" _ "${bss_end}")
math(EXPR used "0x${CMAKE_MATCH_1}" OUTPUT_FORMAT DECIMAL)
math(EXPR room "65536 - ${used}")
message(STATUS "yubin.com: ${size} bytes; ${used} of 65536 bytes of its segment in use, ${room} left for the stack")
