# yubin_take_piece(TEXT SEPARATOR PIECE): moves what the variable TEXT holds up to the first
# SEPARATOR into the variable PIECE, and leaves in TEXT what follows it (nothing where there
# is no SEPARATOR). The text is cut by string(FIND), never split as a CMake list, so that a
# path may hold ";" or "[" and still come out whole.
function(yubin_take_piece text_var separator piece_var)
  string(FIND "${${text_var}}" "${separator}" end)
  if(end EQUAL -1)
    set(${piece_var} "${${text_var}}" PARENT_SCOPE)
    set(${text_var} "" PARENT_SCOPE)
  else()
    string(SUBSTRING "${${text_var}}" 0 ${end} piece)
    math(EXPR next "${end} + 1")
    string(SUBSTRING "${${text_var}}" ${next} -1 rest)
    set(${piece_var} "${piece}" PARENT_SCOPE)
    set(${text_var} "${rest}" PARENT_SCOPE)
  endif()
endfunction()
