// What the operating system gives the rest of yubin, in the form MS-DOS gave it:
//   text_file.h   DOS text files read line by line (CR ends a line, Ctrl-Z ends the file)
//   host_files.h  opening by DOS name, the read-write existence probe
//   std_output.h  buffered standard output with the output checks
//   screen_text.h Shift_JIS shown in a terminal's own character set, "?" for no character
//   process.h     arguments, environment block, own path, and the one way a run ends
//   exit_status.h the named exit statuses and the runtime error numbers of our own
// Nothing above this folder knows which system it runs on.
#pragma once

#include "platform/exit_status.h"
#include "platform/host_files.h"
#include "platform/process.h"
#include "platform/screen_text.h"
#include "platform/std_output.h"
#include "platform/text_file.h"
