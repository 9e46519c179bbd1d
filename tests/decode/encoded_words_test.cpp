#include "decode/encoded_words.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "decode/q_encoding.h"
#include "support/decoding_steps.h"
#include "support/in_process.h"
#include "support/plain_decoding.h"
#include "text/text_ops.h"

namespace yubin::test {
namespace {

const std::string kWord = "=?ISO-2022-JP?B?GyRCJDMkcyRLJEEkTxsoQg==?=";
const std::string kLowerWord = "=?iso-2022-jp?B?GyRCJDMkcyRLJEEkTxsoQg==?=";
const std::string kHello = "\x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd";  // こんにちは
const std::string kJisKo = "\x1b$B\x24\x33\x1b(B";                      // こ in JIS coding
const std::string kKo = "\x82\xb1";                                     // こ

struct Case {
  const char* name;
  std::string in;
  std::string out;
};

TEST(DecodeHeaderText, DecodesWordsOfTheCharset) {
  const Case cases[] = {
      {"no marker, only JIS", "plain" + kJisKo, "plain" + kKo},
      {"a word alone", kWord, kHello},
      {"text around a word", "Re: " + kWord + " (x)", "Re: " + kHello + " (x)"},
      {"lower-case charset, two words", kLowerWord + " " + kLowerWord, kHello + " " + kHello},
      {"two words with text between", kWord + "x" + kWord, kHello + "x" + kHello},
      {"JIS before the first word", kJisKo + kWord, kKo + kHello},
      {"lower-case b", "=?ISO-2022-JP?b?GyRCJCIbKEI=?=", "\x82\xa0"},
      {"empty encoded text",
       "=?ISO-2022-JP?B?"
       "?=",
       ""},  // split: "??=" is a trigraph
      {"run left open takes the bytes after the word as pairs", "=?ISO-2022-JP?B?GyRCJCI=?=!!",
       "\x82\xa0\x81\x40"},
      {"marker after an =", "==?ISO-2022-JP?B?GyRCJCIbKEI=?=", "==?ISO-2022-JP?B?GyRCJCIbKEI=?="},
      {"word missed by the replacement", "=?i=" + kWord + kJisKo, "=?i=" + kWord + kKo},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeHeaderText(c.in, "ISO-2022-JP").View(), c.out) << c.name;
  }
}

TEST(DecodeHeaderText, EndsTheDecodingAndReturnsTheTextAsItStands) {
  const Case cases[] = {
      {"marker then =", "=?ISO-2022-JP?=", "=?ISO-2022-JP?="},
      {"marker then = keeps JIS unconverted", "=?ISO-2022-JP?=" + kJisKo,
       "=?ISO-2022-JP?=" + kJisKo},
      {"marker then = after a word", kWord + "=?ISO-2022-JP?=" + kJisKo,
       kHello + "=?ISO-2022-JP?=" + kKo},
      {"another letter", "=?ISO-2022-JP?X?GyRC?=" + kJisKo, "=?ISO-2022-JP?X?GyRC?=" + kJisKo},
      {"another letter after a word",
       kWord + " =?ISO-2022-JP?X?GyRC?=", kHello + " =?ISO-2022-JP?X?GyRC?="},
      {"no closing ?=", "=?ISO-2022-JP?B?GyRCJDMk" + kJisKo, "=?ISO-2022-JP?B?GyRCJDMk" + kJisKo},
      {"no closing ?= after a word", kWord + " =?ISO-2022-JP?B?Gy", kHello + " =?ISO-2022-JP?B?Gy"},
      {"marker ends the text", "x =?ISO-2022-JP?", "x =?ISO-2022-JP?"},
      {"marker and letter end the text", "x =?ISO-2022-JP?B", "x =?ISO-2022-JP?B"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeHeaderText(c.in, "ISO-2022-JP").View(), c.out) << c.name;
  }
}

TEST(DecodeHeaderText, LeavesWordsOfOtherCharsetsAsTheyStand) {
  EXPECT_EQ(DecodeHeaderText("=?UTF-8?B?44GC?= " + kWord, "ISO-2022-JP").View(),
            "=?UTF-8?B?44GC?= " + kHello);
}

TEST(DecodeHeaderText, DecodesQWordsAndConvertsTheirJis) {
  const Case cases[] = {
      {"JIS in Q", "=?ISO-2022-JP?Q?=1B$B$3$s=1B(B?=", "\x82\xb1\x82\xf1"},  // こん
      {"lower-case q, blank and =XX", "=?iso-2022-jp?q?a_b=3Dc=3d?=", "a b=c="},
      {"= without two hex digits", "=?ISO-2022-JP?Q?x=zz=4?=", "x=zz=4"},
      {"plain letters that are hex digits", "=?ISO-2022-JP?Q?abc?=", "abc"},
      {"= then one hex digit", "=?ISO-2022-JP?Q?x=4Gy=G4z?=", "x=4Gy=G4z"},
      {"Q then B", "=?ISO-2022-JP?Q?Re:_?=" + kWord, "Re: " + kHello},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeHeaderText(c.in, "ISO-2022-JP").View(), c.out) << c.name;
  }
  EXPECT_EQ(DecodeQText("").View(), "");
  EXPECT_EQ(DecodeQText("=00=ff=FF_").View(), std::string("\x00\xff\xff ", 4));
}

TEST(DecodeHeaderText, ABadBase64LengthStopsWithMimeDecodeError) {
  std::string result = "untouched";
  InProcessResult stop = RunInProcess(
      [&] { result = DecodeHeaderText("Re: =?ISO-2022-JP?B?TWFuT?=", "ISO-2022-JP").View(); });
  EXPECT_TRUE(stop.ended);
  EXPECT_EQ(stop.status, 1);
  EXPECT_EQ(stop.out, "MIME Decode ERROR\r\n");
  EXPECT_EQ(result, "untouched");
}

TEST(DecodeHeaderText, AnEmptyViewThatPointsNowhereDecodesToNothing) {
  // What a "Subject:" line with nothing after it hands over.
  EXPECT_EQ(DecodeHeaderText(std::string_view(), "ISO-2022-JP").View(), "");
}

TEST(DecodeHeaderText, ALongLineIsCutAt255Bytes) {
  std::string line = kWord + std::string(250, 'a');
  EXPECT_EQ(DecodeHeaderText(line, "ISO-2022-JP").View(), kHello + std::string(255 - 42, 'a'));
}

TEST(DecodeHeaderText, AgreesWithThePlainReading) {
  // Whole words (good ones, one that leaves a run open, one whose pair turns into ESC
  // bytes, Q, a wrong base64 length, another letter, no letter) among their pieces and JIS,
  // so that words are decoded, missed by the replacement, cut at 255 bytes, stopped on, and
  // glued to what the previous pass left.
  const char* const pieces[] = {"=?ISO-2022-JP?B?GyRCJDMkcyRLJEEkTxsoQg==?=",
                                "=?iso-2022-jp?b?GyRCJCI=?=",
                                "=?ISO-2022-JP?B?GyRC1fs=?=",
                                "=?Iso-2022-Jp?Q?=1B$B$3$s=1B(B?=",
                                "=?ISO-2022-JP?B?TWFuT?=",
                                "=?ISO-2022-JP?X?GyRC?=",
                                "=?ISO-2022-JP?=",
                                "=?i=",
                                "=?ISO-2022-",
                                "JP?B?",
                                "GyRCJCIbKEI=",
                                "?=",
                                "=",
                                "?",
                                "\x1b$B\x24\x33",
                                "\x1b(B",
                                "\x82\xb1",
                                "Re: ",
                                " ",
                                "x"};
  std::mt19937 random(4);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    for (std::size_t size = random() % 300; text.size() < size;)
      text += pieces[random() % std::size(pieces)];
    Text fast;
    Text plain;
    InProcessResult fastRun = RunInProcess([&] { fast = DecodeHeaderText(text, "ISO-2022-JP"); });
    InProcessResult plainRun =
        RunInProcess([&] { plain = PlainDecodeHeaderText(text, "ISO-2022-JP"); });
    EXPECT_EQ(fastRun.ended, plainRun.ended) << text;
    EXPECT_EQ(fastRun.out, plainRun.out) << text;
    EXPECT_EQ(fast.View(), plain.View()) << text;
  }
}

TEST(FindMarker, FindsWhatFindTextFindsInTheUpperCasedText) {
  // Pieces of markers in both cases, cut and doubled, so that the one-pass search restarts
  // (or misses) inside them; texts run past the 255 bytes that upper-casing keeps.
  const char* const pieces[] = {
      "=?ISO-2022-JP?", "=?iso-2022-jp?", "=?Iso-2022-J", "==?", "=?", "?B?", "o-", "x",
      "\x82\xb1"};
  std::mt19937 random(22);
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    for (std::size_t size = random() % 300; text.size() < size;)
      text += pieces[random() % std::size(pieces)];
    for (std::string_view marker : {"=?ISO-2022-JP?", "=?", "?B?", "ISO-", "iso", "X", "x"})
      EXPECT_EQ(FindMarker(text, marker), FindText(UpperAscii(text), marker)) << text;
  }
}

TEST(ReplaceFirst, ReplacesTheFirstOccurrenceThatFindTextFinds) {
  struct Replace {
    std::string text, target, replacement, out;
  };
  const Replace cases[] = {
      {"hello world", "o", "XX", "hellXX world"},
      {"hello world", "z", "XX", "hello world"},
      {"hello world", "", "XX", "hello world"},
      {"", "o", "XX", ""},
      {"hello world", "o w", "", "hellorld"},
      {"aab", "ab", "X", "aab"},
      {"abcabc", "ca", "-", "ab-bc"},
      {std::string(200, 'a') + "b", "b", std::string(100, 'c'),
       std::string(200, 'a') + std::string(55, 'c')},
  };
  for (const Replace& c : cases) {
    EXPECT_EQ(ReplaceFirst(c.text, c.target, c.replacement).View(), c.out)
        << c.text << " / " << c.target;
  }
}

}  // namespace
}  // namespace yubin::test
