#include <algorithm>
#include <string>

#include "core/settings_header.hpp"
#include "platform/text/cp850.hpp"
#include "platform/text/word_wrap.hpp"
#include "screens/path_file.hpp"
#include "screens/prompt_echo.hpp"
#include "screens/rom_name.hpp"
#include "screens/screens.hpp"

namespace vanto {

namespace {

const std::string kPathIntro = cp850::fromUtf8("O path atual eh ");
const std::string kPathHint = cp850::fromUtf8(" para mudar, coloque '?'");
const std::string kNamePrompt = cp850::fromUtf8("Nome da rom (EX: MELDAX ou POKEMON.GBC) ");
const std::string kPathPrompt = cp850::fromUtf8("Path: (Ex: C:\\ROMS\\) ");
const std::string kChangePathEntry = "?";

// A note about path.cfg sits on row 5, between the prompt and the path row, and
// goes on at row 7, below the path row, when one row cannot hold it.
constexpr int kNoteRow = 5;
constexpr int kNoteNextRow = 7;
constexpr int kNoteColour = kLightRed;
constexpr int kTextColumn = 2;
constexpr std::size_t kRowWidth = 79;  // from column 2 to the end of the row

// `text` in at most `width` cells: a longer one keeps its start and its end and
// loses its middle.
std::string fitted(const std::string& text, std::size_t width) {
  if (text.size() <= width) return text;
  const std::string dots = "...";
  const std::size_t head = (width - dots.size()) / 2;
  const std::size_t tail = width - dots.size() - head;
  return text.substr(0, head) + dots + text.substr(text.size() - tail);
}

struct NoteRows {
  std::string first;
  std::string second;  // empty when the first row holds the whole note
};

// The note on at most two rows, broken before its reason (after the last ": ")
// or else at the last blank that lets the first row hold its words whole. A directory too long for
// row 5 keeps its start and its end there, so that the reason stays whole on row 7 and no part of
// the directory is parted from the rest by the path row.
NoteRows noteRows(const std::string& note) {
  if (note.size() <= kRowWidth) return {note, ""};
  if (const std::size_t colon = note.rfind(": ");
      colon != std::string::npos && colon >= kRowWidth / 3) {
    // The words before the directory stay whole; the directory loses its middle.
    const std::string head = note.substr(0, colon + 1);
    std::size_t words = head.find('/');
    if (words == std::string::npos || words > kRowWidth / 2) words = 0;
    return {head.substr(0, words) + fitted(head.substr(words), kRowWidth - words),
            fitted(note.substr(colon + 2), kRowWidth)};
  }
  const std::string first = wrapAtBlanks(note, kRowWidth).front();
  const std::size_t next = std::min(note.find_first_not_of(' ', first.size()), note.size());
  return {first, fitted(note.substr(next), kRowWidth)};
}

// A leading "~", alone or before "\" or "/", stands for the home directory.
std::string withHomeDirectory(Console& console, const std::string& typed) {
  if (typed.empty() || typed.front() != '~') return typed;
  if (typed.size() > 1 && typed[1] != '\\' && typed[1] != '/') return typed;
  return console.homeDirectory() + typed.substr(1);
}

}  // namespace

Screen runRomScreen(Console& console, ProgramState& state) {
  LaunchSettings& settings = state.settings;
  RomScreenMemory& memory = state.rom;
  settings.romName = "";
  std::string note;
  if (memory.unsavedPath) {
    settings.romPath = *memory.unsavedPath;
    memory.shownPath = settings.romPath;
    note = memory.unsavedMessage;
  } else {
    const RomPathFile file = readRomPath(console);
    settings.romPath = file.romPath.value_or("");
    memory.shownPath = file.romPath ? settings.romPath : console.currentDirectory();
    note = file.problem;
  }

  drawSettingsHeader(console, MenuItem::Rom);

  console.setTextColor(kLightGrey);
  console.locate(8, 2);
  console.runShell(romListingCommand(settings.romPath));

  // The path row keeps to rows 6 and 7, or to row 6 when the note needs row 7,
  // so that a long directory never scrolls the screen.
  const NoteRows rows = noteRows(note);
  const std::size_t pathRowWidth = rows.second.empty() ? 2 * kRowWidth + 1 : kRowWidth;
  memory.shownPath = fitted(memory.shownPath, pathRowWidth - kPathIntro.size() - kPathHint.size());
  if (!rows.first.empty()) {
    console.locate(kNoteRow, kTextColumn);
    console.setTextColor(kNoteColour);
    console.printLine(rows.first);
  }

  console.locate(6, 2);
  console.setTextColor(kGreen);
  console.printText(kPathIntro);
  console.printText(memory.shownPath);
  console.printLine(kPathHint);

  if (!rows.second.empty()) {
    console.locate(kNoteNextRow, kTextColumn);
    console.setTextColor(kNoteColour);
    console.printLine(rows.second);
  }

  console.setTextColor(kLightGrey);
  console.locate(4, 2);
  console.printLine(std::string(64, ' '));
  console.locate(4, 2);
  // Tab completes the names of the ROMs listed above, and of the archives
  // beside them that hold one.
  console.offerCompletion(
      {LineCompletion::Source::FileNames, settings.romPath, kRomCompletionPatterns});
  settings.romName = console.inputLine(kNamePrompt, PromptForm::A);

  if (settings.romName == kChangePathEntry) return Screen::ChangeRomPath;

  settings.romName = romNameWithPattern(settings.romName);
  console.setTextColor(kLightGrey);
  return Screen::MainMenu;
}

Screen changeRomPath(Console& console, ProgramState& state) {
  LaunchSettings& settings = state.settings;

  // The blanks cover the whole path message, which runs past them (and onto the
  // next row) when the directory is long, so no tail of it stays beside the prompt.
  const std::size_t messageLength =
      kPathIntro.size() + state.rom.shownPath.size() + kPathHint.size();
  console.locate(6, 2);
  console.setTextColor(kBlack);
  console.printLine(blankCovering(std::string(65, ' '), messageLength));

  console.locate(6, 2);
  console.setTextColor(kLightGrey);
  // Tab completes the directory names of the path typed so far.
  console.offerCompletion({LineCompletion::Source::Folders, "", {}});
  settings.romPath =
      romPathAsStored(withHomeDirectory(console, console.inputLine(kPathPrompt, PromptForm::B)));

  // A file that cannot be written keeps its old contents; the directory typed
  // is still listed and used until the end of the run, and the ROM screen says
  // why it was not stored.
  try {
    writeRomPath(console, settings.romPath);
    state.rom.unsavedPath.reset();
  } catch (const PlatformError& error) {
    state.rom.unsavedPath = settings.romPath;
    state.rom.unsavedMessage = cp850::fromUtf8(error.message);
  }
  return Screen::RomScreen;
}

}  // namespace vanto
