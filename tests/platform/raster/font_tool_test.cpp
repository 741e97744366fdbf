// The build-time font tool: a complete hex file becomes a font source; a missing
// or wide glyph stops the build with a message naming it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "platform/text/cp850.hpp"
#include "support/temp_folder.hpp"

extern char** environ;

namespace vanto {
namespace {

namespace fs = std::filesystem;

class FontTool : public ::testing::Test {
 protected:
  void SetUp() override { dir = temp.path(); }

  // Every code point the code page needs, drawn as a narrow glyph, except those
  // the case changes.
  void writeHex(char32_t wide, char32_t missing) {
    std::ofstream out(dir / "font.hex");
    std::set<char32_t> needed = {0x00B6, 0x00A7};
    for (int code = 1; code < 256; ++code) needed.insert(cp850::toUnicode(code));
    for (const char32_t c : needed) {
      if (c == missing) continue;
      char name[16];
      std::snprintf(name, sizeof name, "%04X", static_cast<unsigned>(c));
      out << name << ':' << std::string(c == wide ? 64 : 32, c == 'A' ? 'F' : '0') << '\n';
    }
  }

  // Runs the tool; answers its exit status and leaves its messages in `messages`.
  int run() {
    const std::string tool = std::string(VANTO_BINARY_DIR) + "/make_font";
    const std::string hex = (dir / "font.hex").string();
    const std::string out = (dir / "font.cpp").string();
    const std::string log = (dir / "log").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    char* argv[] = {const_cast<char*>(tool.c_str()), const_cast<char*>(hex.c_str()),
                    const_cast<char*>(out.c_str()), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream in(log);
    std::ostringstream text;
    text << in.rdbuf();
    messages = text.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  testing::TempFolder temp;
  fs::path dir;
  std::string messages;
};

TEST_F(FontTool, WritesTheFontFromACompleteHexFile) {
  writeHex(0, 0);
  ASSERT_EQ(run(), 0) << messages;
  std::ifstream in(dir / "font.cpp");
  std::ostringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("const std::array<Glyph, 256> kFont"), std::string::npos);
  // 'A' drawn solid in the fixture, so its row of the table is all ones.
  EXPECT_NE(text.str().find("0xFF, 0xFF}},  // 0x41"), std::string::npos);
}

TEST_F(FontTool, FailsOnAMissingGlyph) {
  writeHex(0, 0x2550);  // the double horizontal line
  EXPECT_EQ(run(), 1);
  EXPECT_NE(messages.find("U+2550"), std::string::npos) << messages;
  EXPECT_NE(messages.find("missing"), std::string::npos) << messages;
  EXPECT_FALSE(fs::exists(dir / "font.cpp"));
}

TEST_F(FontTool, FailsOnAGlyphThatIsNotEightWide) {
  writeHex(0x2666, 0);  // the diamond, code 4
  EXPECT_EQ(run(), 1);
  EXPECT_NE(messages.find("U+2666"), std::string::npos) << messages;
  EXPECT_NE(messages.find("16 pixels wide"), std::string::npos) << messages;
  EXPECT_FALSE(fs::exists(dir / "font.cpp"));
}

TEST_F(FontTool, FailsOnAMissingFile) {
  EXPECT_EQ(run(), 1);
  EXPECT_NE(messages.find("cannot open"), std::string::npos) << messages;
}

}  // namespace
}  // namespace vanto
