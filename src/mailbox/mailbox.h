// Messages in the mailbox:
//   envelope.h      the "From " line that opens a message: test and sender/date fields
//   header_block.h  the header block up to its empty line: Status, the private status
//                   header, and the subject line
#pragma once

#include "mailbox/envelope.h"
#include "mailbox/header_block.h"
