// The texts that users and their batch files hold the program to, written out once, as a run
// of the program named "yubin" prints them. tests/e2e/contract_texts_test.cpp holds the
// program to each of them; a test elsewhere that needs one takes it from here, never from the
// program's own sources, so that a text changed there fails a test.
#pragma once

#include <string>

namespace yubin::test::contract {

// The version line up to its credit: the interface's version, whatever the release.
inline const std::string kVersionLineStart = "yubin: Ver 1.6.1";
// The credit is ours: it names the release, which is a number of its own.
inline const std::string kCreditStart = " - yubin ";
inline const std::string kCreditEnd = ", the mail checker\r\n";

inline const std::string kUsageLine =
    "usage: yubin [-v]|[-b]|[-d]|[-m]|[-o]|[-s]|[-f file name]|[-u user name]\r\n";
inline const std::string kShortUsageLine = "usage: yubin [ -? ]\r\n";

// An empty line, the banner text where MAILMSG gives none, an empty line.
inline const std::string kBanner = "\r\n[ YOU HAVE NEW MAIL ]\r\n\r\n";

// The labels of the -d list.
inline const std::string kOpened = "\x20\x8a\x4a\x95\x95\x20";   // " 開封 "
inline const std::string kReplied = "\x95\xd4\x90\x4d\x8d\xcf";  // "返信済"
inline const std::string kRead = "\x20\x8a\xf9\x93\xc7\x20";     // " 既読 "
inline const std::string kUnread = "\x20\x96\xa2\x93\xc7\x20";   // " 未読 "

// The weekdays of the list lines, Sunday first.
inline const std::string kWeekdays[] = {
    "\x93\xfa",  // 日
    "\x8c\x8e",  // 月
    "\x89\xce",  // 火
    "\x90\x85",  // 水
    "\x96\xd8",  // 木
    "\x8b\xe0",  // 金
    "\x93\x79",  // 土
};

// What follows the program's name, ": " and the file's name in the two file-failure lines.
// " の入力が出来ません." (cannot be read)
inline const std::string kCannotOpen =
    "\x20\x82\xcc\x93\xfc\x97\xcd\x82\xaa\x8f\x6f\x97\x88\x82\xdc\x82\xb9\x82\xf1\x2e\r\n";
// " のクローズに失敗しました." (closing failed)
inline const std::string kCannotClose =
    "\x20\x82\xcc\x83\x4e\x83\x8d\x81\x5b\x83\x59\x82\xc9\x8e\xb8\x94\x73\x82\xb5\x82\xdc\x82\xb5"
    "\x82\xbd\x2e\r\n";

// The help text where NETWORK.DEF is found nowhere, 13 lines.
inline const std::string kNetworkDefHelp =
    // : NETWORK.DEF の所在が確認出来ません.
    "yubin: NETWORK.DEF \x82\xcc\x8f\x8a\x8d\xdd\x82\xaa\x8a\x6d\x94\x46\x8f\x6f\x97\x88\x82\xdc"
    "\x82\xb9\x82\xf1.\r\n"
    // : 以下に示すディレクトリに作成して下さい.
    "yubin: \x88\xc8\x89\xba\x82\xc9\x8e\xa6\x82\xb7\x83\x66\x83\x42\x83\x8c\x83\x4e\x83\x67\x83"
    "\x8a\x82\xc9\x8d\xec\x90\xac\x82\xb5\x82\xc4\x89\xba\x82\xb3\x82\xa2.\r\n"
    "yubin:\r\n"
    // : 環境変数 ETC の定義がされていない場合は,カレントドライヴを参照します.
    "yubin: \x8a\xc2\x8b\xab\x95\xcf\x90\x94 ETC \x82\xcc\x92\xe8\x8b\x60\x82\xaa\x82\xb3\x82\xea"
    "\x82\xc4\x82\xa2\x82\xc8\x82\xa2\x8f\xea\x8d\x87\x82\xcd,\x83\x4a\x83\x8c\x83\x93\x83\x67\x83"
    "\x68\x83\x89\x83\x43\x83\x94\x82\xf0\x8e\x51\x8f\xc6\x82\xb5\x82\xdc\x82\xb7.\r\n"
    "yubin:\r\n"
    // :  ex. 環境変数 ETC が以下の場合
    "yubin:  ex. \x8a\xc2\x8b\xab\x95\xcf\x90\x94 ETC \x82\xaa\x88\xc8\x89\xba\x82\xcc\x8f\xea\x8d"
    "\x87\r\n"
    // :      ETC=C:\TEST\ または ETC=C:\TEST
    "yubin:      ETC=C:\\TEST\\ \x82\xdc\x82\xbd\x82\xcd ETC=C:\\TEST\r\n"
    "yubin:      1: C:\\TEST\\NETWORK.DEF\r\n"
    "yubin:\r\n"
    // :  ex. カレントドライヴ : B
    "yubin:  ex. \x83\x4a\x83\x8c\x83\x93\x83\x67\x83\x68\x83\x89\x83\x43\x83\x94 : B\r\n"
    // :      環境変数 ETC の定義なし
    "yubin:      \x8a\xc2\x8b\xab\x95\xcf\x90\x94 ETC \x82\xcc\x92\xe8\x8b\x60\x82\xc8\x82\xb5\r\n"
    "yubin:      1: B:\\ETC\\NETWORK.DEF\r\n"
    "yubin:      2: B:\\NETWORK.DEF\r\n";

// The -d line that names the mailbox file; an empty name is standard input.
inline std::string DataSetNameLine(const std::string& mailbox) {
  return "yubin: DataSet_Name: " + mailbox + ".\r\n";
}

// The runtime error line: "Runtime error ", the error number in three digits, " at " and
// the step, which is ours to name. The number is the exit status.
inline const std::string kRuntimeErrorForm = "Runtime error ([0-9]{3}) at [^\r\n]+\r\n";

}  // namespace yubin::test::contract
