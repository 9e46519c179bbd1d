// Text, the bottom of yubin:
//   bounded_string.h  BoundedString<N>, the fixed-capacity byte string every text is
//   text_ops.h        StartsWith, PositionOf, FindText/ContainsText, case mapping, ZeroPad,
//                     ProgramBaseName, Copy
#pragma once

#include "text/bounded_string.h"
#include "text/text_ops.h"
