# cmake -DINPUT=file -DOUTPUT=file [-DPREFACE=file] -P WindowsText.cmake: a UTF-8 text as
# the Windows download carries it, PREFACE's text first: CR LF line ends and a byte-order
# mark, so that every Notepad, a Japanese one too, reads it as UTF-8.
set(text "")
if(PREFACE)
  file(READ "${PREFACE}" text)
  string(APPEND text "\n")
endif()
file(READ "${INPUT}" body)
string(APPEND text "${body}")
string(REPLACE "\r\n" "\n" text "${text}")
if(NOT text MATCHES "\n$")
  string(APPEND text "\n")
endif()
string(REPLACE "\n" "\r\n" text "${text}")
string(ASCII 239 187 191 byte_order_mark)
file(WRITE "${OUTPUT}" "${byte_order_mark}${text}")
