// The worked examples of NETWORK.DEF lines, looked up with the keyword "directory" and the
// name "SpoolDir": the fields each line splits into, and what a lookup returns when the line
// is followed by a later matching line whose value is kLaterValue.
#pragma once

#include <string>
#include <vector>

namespace yubin::test {

inline const std::string kLaterLine = "directory\tSpoolDir\tz:/later";
inline const std::string kLaterValue = "z:\\later";

struct NetworkDefRow {
  std::string line;
  bool split;  // false: a comment or empty line, skipped before it is split
  std::string keyword;
  std::string name;
  std::string value;
  std::string lookup;  // kLaterValue when the line does not match
};

inline std::vector<NetworkDefRow> NetworkDefRows() {
  return {
      {"directory\tSpoolDir\tc:/spool", true, "directory", "SpoolDir", "c:/spool", "c:\\spool"},
      {"directory SpoolDir c:/spool", true, "directory", "SpoolDir", "c:/spool", "c:\\spool"},
      {"directory    SpoolDir  \t  c:/spool/", true, "directory", "SpoolDir", "c:/spool/",
       "c:\\spool"},
      {"directory\tMySpoolDir2\td:\\net\\spool\\", true, "directory", "MySpoolDir2",
       "d:\\net\\spool\\", "d:\\net\\spool"},
      {"directory\tSpoolDir\tc:/spool\tmain spool", true, "directory", "SpoolDir", "c:/spool",
       "c:\\spool"},
      {"directory\tSpoolDir\tc:/spool ", true, "directory", "SpoolDir", "c:/spool", "c:\\spool"},
      {"directory\tSpoolDir\tc:/spool   ", true, "directory", "SpoolDir", "c:/spool", "c:\\spool"},
      {"directory\tSpoolDir\tc:/spool//", true, "directory", "SpoolDir", "c:/spool//",
       "c:\\spool\\"},
      {"directory\tSpoolDir\t/", true, "directory", "SpoolDir", "/", ""},
      {"directory\tSpoolDir\t", true, "directory", "SpoolDir", "", ""},
      {"#directory\tSpoolDir\tc:/old", false, "", "", "", kLaterValue},
      {"", false, "", "", "", kLaterValue},
      {"directory", true, "director", "", "y", kLaterValue},
      {"directory\tSpoolDir", true, "directory", "SpoolDi", "r", kLaterValue},
      {" directory\tSpoolDir\tc:/spool", true, "", "directory", "SpoolDir", kLaterValue},
      {"Directory\tSpoolDir\tc:/spool", true, "Directory", "SpoolDir", "c:/spool", kLaterValue},
      {"directory\tSSpoolDir\tc:/spool", true, "directory", "SSpoolDir", "c:/spool", kLaterValue},
      {"news\tSpoolDir\tc:/news", true, "news", "SpoolDir", "c:/news", kLaterValue},
  };
}

}  // namespace yubin::test
