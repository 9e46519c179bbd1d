// Header text decoding, for the subject line:
//   encoded_words.h  DecodeHeaderText: MIME encoded words of one charset, and ReplaceFirst
//   base64_bits.h    base64 through eight-character bit strings, with its stop on a bad length
//   q_encoding.h     the Q encoding of encoded words
//   jis_to_sjis.h    JIS escape-coded text to Shift_JIS
#pragma once

#include "decode/base64_bits.h"
#include "decode/encoded_words.h"
#include "decode/jis_to_sjis.h"
#include "decode/q_encoding.h"
