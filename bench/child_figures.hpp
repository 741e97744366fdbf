// A probe's figures measured in a child process of its own, so that one run's
// memory and libraries never count in the next: the child prints "NAME VALUE"
// pairs on its standard output, and they come back as a map.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// What a child run of `args` printed on its standard output, with the pairs
// of `environment` set in it; what it used of the machine in `usage`, where
// given.
inline std::string childOutput(
    const std::vector<std::string>& args,
    const std::vector<std::pair<std::string, std::string>>& environment = {},
    rusage* usage = nullptr) {
  std::string text;
  int out[2];
  if (pipe(out) != 0) return text;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    close(out[0]);
    close(out[1]);
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(out[1]);
  char buffer[4096];
  for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, got);
  close(out[0]);
  rusage used{};
  wait4(pid, nullptr, 0, usage ? usage : &used);
  return text;
}

inline std::map<std::string, double> childFigures(
    const std::vector<std::string>& args,
    const std::vector<std::pair<std::string, std::string>>& environment = {}) {
  std::map<std::string, double> figures;
  const std::string text = childOutput(args, environment);
  char name[64];
  double value = 0;
  int used = 0;
  for (const char* at = text.c_str(); std::sscanf(at, "%63s %lf%n", name, &value, &used) == 2;
       at += used) {
    figures[name] = value;
  }
  return figures;
}

}  // namespace bench
