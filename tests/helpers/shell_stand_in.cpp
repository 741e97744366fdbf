// A small program for the interpreter's tests. It works through its arguments in
// order:
//   --out TEXT   writes TEXT to standard output
//   --err TEXT   writes TEXT to standard error
//   --sleep MS   waits MS milliseconds (so output arrives in separate pieces)
//   --args       writes each remaining argument on its own line as [argument]
//   --exit N     ends at once with status N
//   --orphan     leaves behind a child that holds standard output open for a
//                minute, and writes "orphan PID" with its process id
//   --leave HOW  leaves behind a child that sleeps 1000 seconds, and writes
//                "left PID": HOW is "group" (it stays in the stand-in's process
//                group) or "setpgrp" (it makes a group of its own)
//   --read-terminal  reads a line from the controlling terminal and writes
//                "read: LINE"; "no terminal" and status 4 when there is none
//   --on-term FILE  when asked to end (SIGTERM), creates FILE and ends with 0
//   --ignore-term   pays no attention to SIGTERM
// In TEXT, %HH stands for the byte with hex value HH, so a test can send line
// ends, tabs and bytes that are not valid UTF-8 through a plain argument.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

std::string unescape(const char* text) {
  std::string out;
  for (const char* p = text; *p; ++p) {
    if (p[0] == '%' && std::isxdigit(static_cast<unsigned char>(p[1])) &&
        std::isxdigit(static_cast<unsigned char>(p[2]))) {
      out += static_cast<char>(std::stoi(std::string(p + 1, 2), nullptr, 16));
      p += 2;
    } else {
      out += *p;
    }
  }
  return out;
}

void writeAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) std::exit(3);
    done += static_cast<std::size_t>(n);
  }
}

const char* termFile = nullptr;

void onTerm(int) {
  const int fd = ::open(termFile, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd >= 0) ::close(fd);
  _exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    const bool hasValue = i + 1 < argc;
    if (option == "--out" && hasValue) {
      writeAll(STDOUT_FILENO, unescape(argv[++i]));
    } else if (option == "--err" && hasValue) {
      writeAll(STDERR_FILENO, unescape(argv[++i]));
    } else if (option == "--sleep" && hasValue) {
      std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[++i])));
    } else if (option == "--args") {
      for (++i; i < argc; ++i) writeAll(STDOUT_FILENO, std::string("[") + argv[i] + "]\n");
    } else if (option == "--orphan") {
      const pid_t child = fork();
      if (child == 0) {
        std::this_thread::sleep_for(std::chrono::seconds(60));
        _exit(0);
      }
      writeAll(STDOUT_FILENO, "orphan " + std::to_string(child) + "\n");
    } else if (option == "--leave" && hasValue) {
      const std::string how = argv[++i];
      const pid_t child = fork();
      if (child == 0) {
        if (how == "setpgrp") setpgid(0, 0);
        std::this_thread::sleep_for(std::chrono::seconds(1000));
        _exit(0);
      }
      // Made here too, as a shell does, so the group exists before "left" is told.
      if (how == "setpgrp") setpgid(child, child);
      writeAll(STDOUT_FILENO, "left " + std::to_string(child) + "\n");
    } else if (option == "--read-terminal") {
      const int terminal = ::open("/dev/tty", O_RDWR);
      if (terminal < 0) {
        writeAll(STDOUT_FILENO, "no terminal\n");
        return 4;
      }
      std::string line;
      char c = 0;
      while (::read(terminal, &c, 1) == 1 && c != '\n') line += c;
      ::close(terminal);
      writeAll(STDOUT_FILENO, "read: " + line + "\n");
    } else if (option == "--on-term" && hasValue) {
      termFile = argv[++i];
      std::signal(SIGTERM, onTerm);
    } else if (option == "--ignore-term") {
      std::signal(SIGTERM, SIG_IGN);
    } else if (option == "--exit" && hasValue) {
      return std::atoi(argv[++i]);
    } else {
      writeAll(STDERR_FILENO, "shell_stand_in: unknown option " + option + "\n");
      return 2;
    }
  }
  return 0;
}
