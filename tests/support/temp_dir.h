// A fresh temporary folder, removed with everything in it when the object goes, however the
// test that made it ends. It is made under TMPDIR when that is set (else /tmp), or under the
// system's temporary folder on Windows, and its own name holds letters and digits only.
#pragma once

#include <string>

namespace yubin::test {

class TempDir {
 public:
  TempDir();
  // Under `base` in place of the temporary folder.
  explicit TempDir(const std::string& base);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // Writes a file under the folder (creating folders on the way); returns its full path.
  std::string Write(const std::string& relative, const std::string& bytes) const;

 private:
  std::string path_;
};

// While it lives, the process works in `folder`, so that a test opens its files there by
// short relative names: a name opens under its first 79 bytes, which a long TMPDIR leaves
// no room for.
class WorkingIn {
 public:
  explicit WorkingIn(const std::string& folder);
  ~WorkingIn();
  WorkingIn(const WorkingIn&) = delete;
  WorkingIn& operator=(const WorkingIn&) = delete;

 private:
  std::string previous_;
};

// The folder temporary folders are made in.
std::string TemporaryBase();

}  // namespace yubin::test
