#ifndef FERRULE_TESTS_SUPPORT_TEST_SUPPORT_H_
#define FERRULE_TESTS_SUPPORT_TEST_SUPPORT_H_

#include <string>
#include <string_view>

namespace ferrule::testing {

// A fresh directory under the system's temp area, removed with its files at
// the end of the test.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string File(std::string_view name) const { return path_ + "/" + std::string(name); }

 private:
  std::string path_;
};

// Whole-file helpers; ReadFile gives "<missing>" for a file that is not there.
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, std::string_view bytes);
bool FileThere(const std::string& path);

// Joins lines with CR LF after each, the way the program writes text files.
std::string CrLf(std::initializer_list<std::string_view> lines);

}  // namespace ferrule::testing

#endif  // FERRULE_TESTS_SUPPORT_TEST_SUPPORT_H_
