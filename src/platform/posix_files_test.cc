#include "platform/posix_files.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "platform/dos_error.h"
#include "support/test_support.h"

namespace ferrule {
namespace {

// A failure keeps the DOS number every caller decides by, and beside it the
// host's errno and what was done to which file, for the caller to tell one
// failure of a number from another.
TEST(PosixFilesTest, FailuresCarryTheErrnoAndWhatWasDone) {
  testing::TempDir dir;
  testing::WriteFile(dir.File("DATA.TXT"), "abc");
  PosixFiles files(dir.path());
  std::unique_ptr<HostFile> file;

  Status gone = files.Open("GONE.TXT", OpenMode::kRead, &file);
  EXPECT_EQ(kDosFileNotFound, gone.code());
  EXPECT_EQ(ENOENT, gone.host_errno());
  EXPECT_EQ("open " + dir.File("GONE.TXT"), gone.context());
  Status no_dir = files.Open("NODIR\\A.TXT", OpenMode::kCreate, &file);
  EXPECT_EQ(kDosPathNotFound, no_dir.code());
  EXPECT_EQ(ENOENT, no_dir.host_errno());

  ASSERT_TRUE(files.Open("DATA.TXT", OpenMode::kRead, &file).ok());
  Status write = file->Write("x", 1);
  EXPECT_EQ(kDosDiskWrite, write.code());
  EXPECT_EQ(EBADF, write.host_errno());
  EXPECT_EQ("write " + dir.File("DATA.TXT"), write.context());
  EXPECT_EQ(
      "write " + dir.File("DATA.TXT") + ": error 101 (" + std::string(std::strerror(EBADF)) + ")",
      write.ToString());
  // A refusal of the program's own has no errno.
  ASSERT_TRUE(files.Open("DATA.TXT", OpenMode::kReadWrite, &file).ok());
  Status longer = file->Truncate(10);
  EXPECT_EQ(kDosInvalidAccess, longer.code());
  EXPECT_EQ(0, longer.host_errno());
  EXPECT_EQ(Status(kDosInvalidAccess), longer);  // the same result as any of its number
  EXPECT_EQ("OK", file->Close().ToString());
}

// Names that are not regular files are refused at once in every mode, and
// said to be what they are; a FIFO without a writer or reader would
// otherwise hang the open or the first read.
TEST(PosixFilesTest, OnlyRegularFilesOpen) {
  testing::TempDir dir;
  ASSERT_EQ(0, ::mkfifo(dir.File("PIPE").c_str(), 0666));
  std::filesystem::create_directory(dir.File("FOLDER"));
  testing::WriteFile(dir.File("PLAIN.TXT"), "x");
  std::filesystem::create_symlink(dir.File("PLAIN.TXT"), dir.File("LINK.TXT"));
  int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::string sock_path = dir.File("SOCK");
  ASSERT_LT(sock_path.size(), sizeof addr.sun_path);
  sock_path.copy(addr.sun_path, sock_path.size());
  ASSERT_EQ(0, ::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr));
  struct Case {
    const char* name;
    int result;
    const char* kind;
  } kCases[] = {
      {"PIPE", kDosAccessDenied, "a FIFO"},
      {"FOLDER", kDosAccessDenied, "a directory"},
      {"SOCK", kDosAccessDenied, "a socket"},
      {"/dev/null", kDosAccessDenied, "a character device"},
      {"PLAIN.TXT", kDosOk, ""},
      {"LINK.TXT", kDosOk, ""},  // read: a link to a regular file is that file
      {"MISSING", kDosFileNotFound, ""},
  };
  PosixFiles files(dir.path());
  for (const Case& c : kCases) {
    for (OpenMode mode : {OpenMode::kRead, OpenMode::kReadWrite, OpenMode::kCreate}) {
      if (mode == OpenMode::kCreate && c.result == kDosFileNotFound) continue;
      std::unique_ptr<HostFile> file;
      // A file to be written is never reached through a link.
      const int result = std::string_view(c.name) == "LINK.TXT" && mode != OpenMode::kRead
                             ? kDosAccessDenied
                             : c.result;
      EXPECT_EQ(result, files.Open(c.name, mode, &file).code())
          << c.name << " " << static_cast<int>(mode);
      EXPECT_EQ(result == kDosOk, file != nullptr) << c.name;
    }
    EXPECT_EQ(c.kind, files.NonRegularKind(c.name)) << c.name;
  }
  ::close(sock);
  // An open regular file blocks as usual: reads and writes go through whole.
  testing::WriteFile(dir.File("PLAIN.TXT"), "x");
  std::unique_ptr<HostFile> file;
  ASSERT_EQ(kDosOk, files.Open("PLAIN.TXT", OpenMode::kReadWrite, &file).code());
  char buf[4] = {};
  size_t got = 0;
  EXPECT_EQ(kDosOk, file->Read(buf, sizeof buf, &got).code());
  EXPECT_EQ(1u, got);
  EXPECT_TRUE(testing::FileThere(dir.File("PIPE")));  // refused, not replaced
}

}  // namespace
}  // namespace ferrule

namespace ferrule {
namespace {

// A map shows what the file holds, writes made after it included; it never
// reaches past the file's end; and a file cut shorter while mapped reads
// zeros past the cut, says so, and leaves the process running.
// A lock file is its owner's alone: left behind by a process that ended
// without letting it go (as a killed one does), another user (nobody) can
// neither open it nor so lock it.
TEST(PosixFilesTest, ALockFileLeftBehindIsForItsOwnerAlone) {
  if (::geteuid() != 0) GTEST_SKIP() << "acting as another user needs root";
  testing::TempDir dir;
  ASSERT_EQ(0, ::chmod(dir.path().c_str(), 0755));
  auto exit_code_of = [](pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  pid_t pid = ::fork();
  if (pid == 0) {
    PosixFiles files(dir.path());
    std::unique_ptr<HostLock> lock;
    std::string holder;
    Status err = files.Lock("DB.LCK", LockKind::kExclusive, "a run", &lock, &holder);
    ::_exit(err.ok() ? 0 : 1);  // the lock is never let go
  }
  ASSERT_EQ(0, exit_code_of(pid));
  const std::string path = dir.File("DB.LCK");
  struct stat st;
  ASSERT_EQ(0, ::lstat(path.c_str(), &st));
  EXPECT_EQ(0u, st.st_mode & 077);
  pid = ::fork();
  if (pid == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    ::_exit(::open(path.c_str(), O_RDONLY) < 0 && errno == EACCES ? 0 : 1);
  }
  EXPECT_EQ(0, exit_code_of(pid));

  // One that others may read (as earlier versions made it) is not theirs
  // to lock either.
  ASSERT_EQ(0, ::chmod(path.c_str(), 0644));
  pid = ::fork();
  if (pid == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    PosixFiles files(dir.path());
    std::unique_ptr<HostLock> lock;
    std::string holder;
    ::_exit(files.Lock("DB.LCK", LockKind::kShared, "a check", &lock, &holder).code() ==
                    kDosAccessDenied
                ? 0
                : 1);
  }
  EXPECT_EQ(0, exit_code_of(pid));
}

TEST(PosixFilesTest, MapShowsTheFileAndNeverReachesPastItsEnd) {
  testing::TempDir dir;
  testing::WriteFile(dir.File("PAGES.IX1"), std::string(3 * 4096, 'a'));
  PosixFiles files(dir.path());
  std::unique_ptr<HostFile> file;
  ASSERT_EQ(kDosOk, files.Open("PAGES.IX1", OpenMode::kReadWrite, &file).code());
  std::unique_ptr<HostMap> map;
  EXPECT_EQ(kDosInvalidAccess, file->Map(3 * 4096 + 1, &map).code());
  EXPECT_EQ(nullptr, map);
  EXPECT_EQ(kDosInvalidAccess, file->Map(0, &map).code());
  ASSERT_EQ(kDosOk, file->Map(3 * 4096, &map).code());
  ASSERT_EQ(3u * 4096, map->size());
  EXPECT_EQ('a', map->data()[3 * 4096 - 1]);
  ASSERT_EQ(kDosOk, file->WriteAt(5000, "b", 1).code());
  EXPECT_EQ('b', map->data()[5000]);
  EXPECT_FALSE(map->Cut());

  ASSERT_EQ(kDosOk, file->Truncate(100).code());
  EXPECT_EQ('a', map->data()[99]);
  EXPECT_EQ(0, map->data()[5000]);
  EXPECT_EQ(0, map->data()[3 * 4096 - 1]);
  EXPECT_TRUE(map->Cut());
  // A second map of the same file starts whole.
  std::unique_ptr<HostMap> again;
  ASSERT_EQ(kDosOk, file->Map(100, &again).code());
  EXPECT_FALSE(again->Cut());
  EXPECT_EQ('a', again->data()[0]);
}

// Room set aside leaves the file's size and bytes as they are.
TEST(PosixFilesTest, ReserveKeepsTheFileSize) {
  testing::TempDir dir;
  testing::WriteFile(dir.File("DATA.DBT"), "abc");
  PosixFiles files(dir.path());
  std::unique_ptr<HostFile> file;
  ASSERT_EQ(kDosOk, files.Open("DATA.DBT", OpenMode::kReadWrite, &file).code());
  Status reserved = file->Reserve(3, 65536);
  EXPECT_TRUE(reserved.ok() || reserved.code() == kDosInvalidFunction) << reserved.ToString();
  uint64_t size = 0;
  ASSERT_EQ(kDosOk, file->Size(&size).code());
  EXPECT_EQ(3u, size);
  file.reset();
  EXPECT_EQ("abc", testing::ReadFile(dir.File("DATA.DBT")));
}

}  // namespace
}  // namespace ferrule
