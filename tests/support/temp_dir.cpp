/*
 * Creates a uniquely named folder for each TempDir and deletes it in the destructor, and moves the
 * process into another folder for the life of a WorkingIn. Setting up and writing throw on
 * failure, whereas both destructors ignore the error codes of their file system calls.
 */
#include "support/temp_dir.h"

#ifdef _WIN32
#include <windows.h>

#include <random>
#else
#include <stdlib.h>
#endif

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace yubin::test {
namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
std::string MakeFolder(const std::string& base) {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device seed;
  std::mt19937 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string path = base + "\\yubintest";
    // The size of kLetters counts its closing NUL, so one is taken off to keep that out of the
    // name.
    for (int i = 0; i < 6; ++i) path += kLetters[random() % (sizeof kLetters - 1)];
    if (::CreateDirectoryA(path.c_str(), nullptr)) return path;
    // Only a name already taken is worth another try.
    if (::GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  throw std::runtime_error("cannot create a temporary folder under " + base);
}

// Read-only files would refuse to go.
void MakeRemovable(const fs::path& entry) {
  ::SetFileAttributesA(entry.string().c_str(), FILE_ATTRIBUTE_NORMAL);
}
#else
std::string MakeFolder(const std::string& base) {
  // mkdtemp fills the X's with letters and digits only.
  std::string pattern = base + "/yubintestXXXXXX";
  // The X's are replaced in place, so pattern holds the real path afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot create a temporary folder under " + base);
  }
  return pattern;
}

// Folders and files a test made unreadable or read-only still go.
void MakeRemovable(const fs::path& entry) {
  std::error_code ignored;
  fs::permissions(entry, fs::perms::owner_all, fs::perm_options::add, ignored);
}
#endif

}  // namespace

std::string TemporaryBase() {
#ifdef _WIN32
  char base[MAX_PATH + 1];
  DWORD length = ::GetTempPathA(sizeof base, base);
  // A length above MAX_PATH is the size the call would have needed, with no path in base.
  if (length == 0 || length > MAX_PATH) throw std::runtime_error("GetTempPath failed");
  std::string path(base, length);
  // MakeFolder adds its own separator: "C:\Temp\" becomes "C:\Temp" here.
  if (path.back() == '\\') path.pop_back();
  return path;
#else
  const char* tmpdir = ::getenv("TMPDIR");
  // An empty TMPDIR counts as unset.
  return tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp";
#endif
}

WorkingIn::WorkingIn(const std::string& folder) : previous_(fs::current_path().string()) {
  fs::current_path(folder);
}

WorkingIn::~WorkingIn() {
  std::error_code ignored;
  fs::current_path(previous_, ignored);
}

TempDir::TempDir() : TempDir(TemporaryBase()) {}

TempDir::TempDir(const std::string& base) : path_(MakeFolder(base)) {}

TempDir::~TempDir() {
  std::error_code ignored;
  // The top folder comes first, since the walk below has to open it.
  MakeRemovable(path_);
  for (auto it = fs::recursive_directory_iterator(path_, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored)) {
    // This must precede the increment, which steps down into the entry when it is a folder.
    MakeRemovable(it->path());
  }
  fs::remove_all(path_, ignored);
}

std::string TempDir::Write(const std::string& relative, const std::string& bytes) const {
  fs::path full = fs::path(path_) / relative;
  fs::create_directories(full.parent_path());
  std::ofstream file(full, std::ios::binary);
  file << bytes;
  // Flushing here brings out a write error that the stream's destructor would swallow.
  if (!file.flush()) throw std::runtime_error("cannot write " + full.string());
  return full.string();
}

}  // namespace yubin::test
