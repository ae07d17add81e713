#ifndef FERRULE_PLATFORM_PSEUDO_TERMINAL_H_
#define FERRULE_PLATFORM_PSEUDO_TERMINAL_H_

// For tests: a pseudo terminal, so that raw mode, key decoding and painting
// can be tried on a real terminal device without a person at it.

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace ferrule::testing {

class PseudoTerminal {
 public:
  PseudoTerminal() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
      throw std::runtime_error("no pseudo terminal");
    name_ = ::ptsname(master_);
    slave_ = ::open(name_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0) throw std::runtime_error("pseudo terminal slave");
  }
  ~PseudoTerminal() {
    ::close(slave_);
    ::close(master_);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  // The program's side: what it reads keys from and draws on.
  int slave() const { return slave_; }
  const std::string& name() const { return name_; }

  // The terminal's size, as a window of that size would give it.
  void Resize(int cols, int rows) const {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(cols);
    size.ws_row = static_cast<unsigned short>(rows);
    if (::ioctl(master_, TIOCSWINSZ, &size) != 0) throw std::runtime_error("pseudo terminal size");
  }

  // Types bytes, as the user's keyboard would.
  void Type(std::string_view bytes) const {
    if (::write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
      throw std::runtime_error("pseudo terminal write");
  }

  // Everything the program has drawn since the last call.
  std::string Drain() const {
    std::string out;
    char buf[4096];
    pollfd p{master_, POLLIN, 0};
    while (::poll(&p, 1, 50) > 0 && (p.revents & POLLIN)) {
      ssize_t n = ::read(master_, buf, sizeof buf);
      if (n <= 0) break;
      out.append(buf, static_cast<size_t>(n));
    }
    return out;
  }

  // What the program has drawn and is there now, without waiting for more:
  // for a program that keeps drawing, where Drain would not return.
  std::string DrainAvailable() const {
    std::string out;
    char buf[4096];
    pollfd p{master_, POLLIN, 0};
    for (int i = 0; i < 64 && ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN); ++i) {
      ssize_t n = ::read(master_, buf, sizeof buf);
      if (n <= 0) break;
      out.append(buf, static_cast<size_t>(n));
    }
    return out;
  }

  termios Modes() const {
    termios t{};
    ::tcgetattr(slave_, &t);
    return t;
  }

  bool Canonical() const {
    return (Modes().c_lflag & (ICANON | ECHO | ISIG)) == (ICANON | ECHO | ISIG);
  }
  bool Raw() const { return (Modes().c_lflag & (ICANON | ECHO | ISIG)) == 0; }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string name_;
};

}  // namespace ferrule::testing

#endif  // FERRULE_PLATFORM_PSEUDO_TERMINAL_H_
