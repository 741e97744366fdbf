// GameCore over a libretro core: the only file that sees the core's API. The
// core calls back through plain functions with no user pointer, so they reach
// the one loaded core through `active`.

#include <dlfcn.h>
#include <fcntl.h>
#include <libretro-common/libretro.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "bridge/player/engine/game_core.hpp"

namespace nirk::player {

struct GameCore::Library {
  void* handle = nullptr;
  bool gameLoaded = false;
  bool initialised = false;

  void (*init)() = nullptr;
  void (*deinit)() = nullptr;
  void (*getSystemInfo)(retro_system_info*) = nullptr;
  void (*getAvInfo)(retro_system_av_info*) = nullptr;
  void (*setEnvironment)(retro_environment_t) = nullptr;
  void (*setVideo)(retro_video_refresh_t) = nullptr;
  void (*setAudio)(retro_audio_sample_t) = nullptr;
  void (*setAudioBatch)(retro_audio_sample_batch_t) = nullptr;
  void (*setInputPoll)(retro_input_poll_t) = nullptr;
  void (*setInputState)(retro_input_state_t) = nullptr;
  bool (*loadGame)(const retro_game_info*) = nullptr;
  void (*unloadGame)() = nullptr;
  void (*run)() = nullptr;
  std::size_t (*serializeSize)() = nullptr;
  bool (*serialize)(void*, std::size_t) = nullptr;
  bool (*unserialize)(const void*, std::size_t) = nullptr;
  void (*cheatReset)() = nullptr;
  void (*cheatSet)(unsigned, bool, const char*) = nullptr;
  void* (*memoryData)(unsigned) = nullptr;
  std::size_t (*memorySize)(unsigned) = nullptr;
  // The size of the game's states, asked once: mGBA makes a whole state to
  // answer, as dear as the state itself. Never larger later, as libretro has
  // it; asked again after a state the core refused to give.
  std::size_t stateSize = 0;

  std::string name;
  retro_pixel_format pixelFormat = RETRO_PIXEL_FORMAT_0RGB1555;
  // The options the core declared, each with its default (the first value),
  // and the values we choose.
  std::map<std::string, std::string> declared;
  std::map<std::string, std::string> allowedValues;
  std::map<std::string, std::string> chosen;
  bool optionsChanged = false;  // since the core last asked
  std::string directory;        // the ROM's, for the core's system and save folders
  retro_system_av_info av{};
  CorePicture picture;
  std::vector<std::int16_t> sound;
  std::uint32_t pad = 0;
  std::vector<std::string> log;
  bool outputKept = true;
};

namespace {

GameCore::Library* active = nullptr;

template <typename Function>
bool bind(void* handle, const char* symbol, Function& target) {
  target = reinterpret_cast<Function>(dlsym(handle, symbol));
  return target != nullptr;
}

void logLine(retro_log_level level, const char* format, ...) {
  // Only errors: a core's warnings (in English) are noise on the player's screen.
  if (!active || level < RETRO_LOG_ERROR) return;
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  std::string line = text;
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  if (!line.empty()) active->log.push_back(active->name + ": " + line);
}

// "Description; first|second|third" -> the values, '|' between them.
void declareVariables(const retro_variable* variables) {
  for (; variables && variables->key; ++variables) {
    std::string values = variables->value ? variables->value : "";
    const std::size_t semicolon = values.find("; ");
    values = semicolon == std::string::npos ? values : values.substr(semicolon + 2);
    active->allowedValues[variables->key] = values;
    active->declared[variables->key] = values.substr(0, values.find('|'));
  }
}

bool environment(unsigned command, void* data) {
  if (!active) return false;
  switch (command) {
    case RETRO_ENVIRONMENT_GET_CAN_DUPE:
      *static_cast<bool*>(data) = true;
      return true;
    case RETRO_ENVIRONMENT_SET_PIXEL_FORMAT: {
      const auto format = *static_cast<const retro_pixel_format*>(data);
      if (format != RETRO_PIXEL_FORMAT_XRGB8888 && format != RETRO_PIXEL_FORMAT_RGB565 &&
          format != RETRO_PIXEL_FORMAT_0RGB1555) {
        return false;
      }
      active->pixelFormat = format;
      return true;
    }
    case RETRO_ENVIRONMENT_GET_LOG_INTERFACE:
      static_cast<retro_log_callback*>(data)->log = logLine;
      return true;
    case RETRO_ENVIRONMENT_GET_SYSTEM_DIRECTORY:
    case RETRO_ENVIRONMENT_GET_SAVE_DIRECTORY:
      *static_cast<const char**>(data) = active->directory.c_str();
      return true;
    case RETRO_ENVIRONMENT_GET_CORE_OPTIONS_VERSION:
      // The plain list of variables is all we read.
      *static_cast<unsigned*>(data) = 0;
      return true;
    case RETRO_ENVIRONMENT_SET_VARIABLES:
      declareVariables(static_cast<const retro_variable*>(data));
      return true;
    case RETRO_ENVIRONMENT_GET_VARIABLE: {
      auto* variable = static_cast<retro_variable*>(data);
      if (!variable->key) return false;
      const auto chosen = active->chosen.find(variable->key);
      if (chosen != active->chosen.end()) {
        variable->value = chosen->second.c_str();
        return true;
      }
      const auto declared = active->declared.find(variable->key);
      if (declared == active->declared.end()) return false;
      variable->value = declared->second.c_str();
      return true;
    }
    case RETRO_ENVIRONMENT_GET_VARIABLE_UPDATE:
      *static_cast<bool*>(data) = active->optionsChanged;
      active->optionsChanged = false;
      return true;
    case RETRO_ENVIRONMENT_GET_INPUT_BITMASKS:
      return true;
    case RETRO_ENVIRONMENT_SET_SYSTEM_AV_INFO:
      active->av = *static_cast<const retro_system_av_info*>(data);
      return true;
    case RETRO_ENVIRONMENT_SET_GEOMETRY:
      active->av.geometry = *static_cast<const retro_game_geometry*>(data);
      return true;
    case RETRO_ENVIRONMENT_SET_INPUT_DESCRIPTORS:
    case RETRO_ENVIRONMENT_SET_CONTROLLER_INFO:
    case RETRO_ENVIRONMENT_SET_MEMORY_MAPS:
    case RETRO_ENVIRONMENT_SET_SUPPORT_ACHIEVEMENTS:
      return true;  // noted, nothing to do
    default:
      return false;
  }
}

PixelFormat pictureFormat(retro_pixel_format format) {
  switch (format) {
    case RETRO_PIXEL_FORMAT_RGB565:
      return PixelFormat::Rgb565;
    case RETRO_PIXEL_FORMAT_XRGB8888:
      return PixelFormat::Xrgb8888;
    default:
      return PixelFormat::Xrgb1555;
  }
}

// The picture is kept as the core drew it, compared with the last one as it
// is taken: the window widens only what it shows, of what changed.
void videoRefresh(const void* data, unsigned width, unsigned height, std::size_t pitch) {
  // A repeated frame (no data): the last picture stands.
  if (!active || !data || !active->outputKept) return;
  keepPicture(active->picture, pictureFormat(active->pixelFormat), data, static_cast<int>(width),
              static_cast<int>(height), pitch);
}

void audioSample(std::int16_t left, std::int16_t right) {
  if (!active || !active->outputKept) return;
  active->sound.push_back(left);
  active->sound.push_back(right);
}

std::size_t audioBatch(const std::int16_t* data, std::size_t frames) {
  if (active && active->outputKept)
    active->sound.insert(active->sound.end(), data, data + 2 * frames);
  return frames;
}

void inputPoll() {}

// The core's button ids in our PadButton bits.
struct ButtonId {
  unsigned id;
  std::uint32_t bit;
};
constexpr ButtonId kButtons[] = {
    {RETRO_DEVICE_ID_JOYPAD_UP, kPadUp},         {RETRO_DEVICE_ID_JOYPAD_DOWN, kPadDown},
    {RETRO_DEVICE_ID_JOYPAD_LEFT, kPadLeft},     {RETRO_DEVICE_ID_JOYPAD_RIGHT, kPadRight},
    {RETRO_DEVICE_ID_JOYPAD_A, kPadA},           {RETRO_DEVICE_ID_JOYPAD_B, kPadB},
    {RETRO_DEVICE_ID_JOYPAD_SELECT, kPadSelect}, {RETRO_DEVICE_ID_JOYPAD_START, kPadStart},
};

std::int16_t inputState(unsigned port, unsigned device, unsigned, unsigned id) {
  if (!active || port != 0 || device != RETRO_DEVICE_JOYPAD) return 0;
  if (id == RETRO_DEVICE_ID_JOYPAD_MASK) {
    std::int16_t mask = 0;
    for (const ButtonId& button : kButtons) {
      if (active->pad & button.bit) mask = static_cast<std::int16_t>(mask | (1 << button.id));
    }
    return mask;
  }
  for (const ButtonId& button : kButtons) {
    if (button.id == id) return (active->pad & button.bit) ? 1 : 0;
  }
  return 0;
}

}  // namespace

std::unique_ptr<GameCore> GameCore::open(const std::string& libraryPath, std::string& error) {
  if (active) {
    error = "outro núcleo já está aberto";
    return nullptr;
  }
  auto library = std::make_unique<Library>();
  library->handle = dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library->handle) {
    const char* why = dlerror();
    error = why ? why : libraryPath;
    return nullptr;
  }
  void* h = library->handle;
  unsigned (*apiVersion)() = nullptr;
  const bool complete =
      bind(h, "retro_api_version", apiVersion) && bind(h, "retro_init", library->init) &&
      bind(h, "retro_deinit", library->deinit) &&
      bind(h, "retro_get_system_info", library->getSystemInfo) &&
      bind(h, "retro_get_system_av_info", library->getAvInfo) &&
      bind(h, "retro_set_environment", library->setEnvironment) &&
      bind(h, "retro_set_video_refresh", library->setVideo) &&
      bind(h, "retro_set_audio_sample", library->setAudio) &&
      bind(h, "retro_set_audio_sample_batch", library->setAudioBatch) &&
      bind(h, "retro_set_input_poll", library->setInputPoll) &&
      bind(h, "retro_set_input_state", library->setInputState) &&
      bind(h, "retro_load_game", library->loadGame) &&
      bind(h, "retro_unload_game", library->unloadGame) && bind(h, "retro_run", library->run) &&
      bind(h, "retro_serialize_size", library->serializeSize) &&
      bind(h, "retro_serialize", library->serialize) &&
      bind(h, "retro_unserialize", library->unserialize) &&
      bind(h, "retro_cheat_reset", library->cheatReset) &&
      bind(h, "retro_cheat_set", library->cheatSet) &&
      bind(h, "retro_get_memory_data", library->memoryData) &&
      bind(h, "retro_get_memory_size", library->memorySize);
  if (!complete || apiVersion() != RETRO_API_VERSION) {
    error = libraryPath + " não é um núcleo libretro que o nirk saiba usar";
    dlclose(h);
    library->handle = nullptr;
    return nullptr;
  }
  retro_system_info info{};
  library->getSystemInfo(&info);
  library->name = info.library_name ? info.library_name : "?";

  active = library.get();
  library->setEnvironment(environment);
  library->init();
  library->initialised = true;
  library->setVideo(videoRefresh);
  library->setAudio(audioSample);
  library->setAudioBatch(audioBatch);
  library->setInputPoll(inputPoll);
  library->setInputState(inputState);
  return std::unique_ptr<GameCore>(new GameCore(std::move(library)));
}

GameCore::GameCore(std::unique_ptr<Library> library) : library_(std::move(library)) {}

GameCore::~GameCore() {
  if (library_->gameLoaded) library_->unloadGame();
  if (library_->initialised) library_->deinit();
  active = nullptr;
  // The library stays mapped: a core may leave threads or handlers behind
  // that still point into it, and the process ends soon after anyway.
}

std::string GameCore::name() const {
  return library_->name;
}

namespace {
// The option that picks the model, and the value for each model ("" where the
// core has none), each one of the values the core itself declares.
struct ModelOption {
  const char* key;
  const char* gameBoy;
  const char* superGameBoy;
  const char* colour;
};
constexpr ModelOption kModelOptions[] = {
    {"mgba_gb_model", "Game Boy", "Super Game Boy", "Game Boy Color"},
    // Gambatte's "Auto" is the Game Boy Color for a game whose header asks for
    // colour, which is the only game the colour model is chosen for.
    {"gambatte_gb_hwmode", "GB", "", "Auto"},
};

const char* valueFor(const ModelOption& option, CoreModel model) {
  switch (model) {
    case CoreModel::GameBoy:
      return option.gameBoy;
    case CoreModel::SuperGameBoy:
      return option.superGameBoy;
    case CoreModel::GameBoyColour:
      return option.colour;
  }
  return "";
}

bool allows(const GameCore::Library& library, const std::string& key, const std::string& value) {
  const auto found = library.allowedValues.find(key);
  if (found == library.allowedValues.end() || value.empty()) return false;
  const std::string list = "|" + found->second + "|";
  return list.find("|" + value + "|") != std::string::npos;
}
}  // namespace

bool GameCore::canBe(CoreModel model) const {
  for (const ModelOption& option : kModelOptions) {
    if (allows(*library_, option.key, valueFor(option, model))) return true;
  }
  return false;
}

bool GameCore::loadGame(const std::string& path, const std::vector<std::uint8_t>& rom,
                        CoreModel model, std::string& error) {
  const std::size_t slash = path.find_last_of('/');
  library_->directory = slash == std::string::npos ? "." : path.substr(0, slash);
  // A model the core cannot be is played as the plain Game Boy, which every
  // core can be: left to pick, Gambatte would play a Super Game Boy game that
  // also asks for colour in colour, even with -nocgb.
  const CoreModel played = canBe(model) ? model : CoreModel::GameBoy;
  for (const ModelOption& option : kModelOptions) {
    const std::string value = valueFor(option, played);
    if (allows(*library_, option.key, value)) library_->chosen[option.key] = value;
  }
  // A Super Game Boy game shows its border, as on the real thing; the start
  // is the game's own, without the boot animation.
  library_->chosen["mgba_sgb_borders"] = "ON";
  library_->chosen["mgba_use_bios"] = "OFF";
  library_->chosen["mgba_skip_bios"] = "ON";

  retro_game_info game{};
  game.path = path.c_str();
  game.data = rom.data();
  game.size = rom.size();
  // Gambatte prints what it found in the ROM ("Plain ROM loaded.") on the
  // standard output, which is the player's screen: that goes nowhere.
  std::fflush(stdout);
  const int output = dup(1);
  const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (output >= 0 && nowhere >= 0) dup2(nowhere, 1);
  const bool loaded = library_->loadGame(&game);
  std::fflush(stdout);
  if (output >= 0) {
    dup2(output, 1);
    close(output);
  }
  if (nowhere >= 0) close(nowhere);
  if (!loaded) {
    error = "O núcleo " + library_->name + " recusou a ROM " + path;
    return false;
  }
  library_->gameLoaded = true;
  library_->stateSize = 0;
  library_->getAvInfo(&library_->av);
  return true;
}

void GameCore::runFrame(std::uint32_t pad) {
  library_->pad = pad;
  library_->run();
}

// A Game Boy's frame (70224 cycles of its clock) and the sound rate of the
// cores we know, for a core that leaves them out.
constexpr double kGameBoyFramesPerSecond = 59.7275;
constexpr double kUsualSampleRate = 32768.0;

double GameCore::framesPerSecond() const {
  const double fps = library_->av.timing.fps;
  return fps > 0 ? fps : kGameBoyFramesPerSecond;
}
double GameCore::sampleRate() const {
  const double rate = library_->av.timing.sample_rate;
  return rate > 0 ? rate : kUsualSampleRate;
}
const CorePicture& GameCore::picture() const {
  return library_->picture;
}

void GameCore::takeSound(std::vector<std::int16_t>& samples) {
  samples.insert(samples.end(), library_->sound.begin(), library_->sound.end());
  library_->sound.clear();
}

bool GameCore::addCheat(unsigned index, const std::string& code) {
  // The core's call has no answer: a core that refuses a code says so in its
  // log, as an error.
  const std::size_t errorsBefore = library_->log.size();
  library_->cheatSet(index, true, code.c_str());
  return library_->log.size() == errorsBefore;
}

std::vector<std::uint8_t> GameCore::saveState() {
  // Its size asked anew: a Gambatte state made without its size asked just
  // before can differ in its bytes from one of the same moment reached
  // another way (as the way back reaches it), and a state saved to a file is
  // the same bytes for the same moment.
  std::vector<std::uint8_t> state(library_->serializeSize());
  if (state.empty() || !library_->serialize(state.data(), state.size())) return {};
  return state;
}

std::vector<std::string> GameCore::optionValues(const std::string& key) const {
  std::vector<std::string> values;
  const auto found = library_->allowedValues.find(key);
  if (found == library_->allowedValues.end()) return values;
  const std::string& list = found->second;
  for (std::size_t start = 0; start <= list.size();) {
    const std::size_t bar = std::min(list.find('|', start), list.size());
    if (bar > start) values.push_back(list.substr(start, bar - start));
    start = bar + 1;
  }
  return values;
}

std::string GameCore::option(const std::string& key) const {
  const auto chosen = library_->chosen.find(key);
  if (chosen != library_->chosen.end()) return chosen->second;
  const auto declared = library_->declared.find(key);
  return declared == library_->declared.end() ? "" : declared->second;
}

bool GameCore::setOption(const std::string& key, const std::string& value) {
  if (!allows(*library_, key, value)) return false;
  library_->chosen[key] = value;
  library_->optionsChanged = true;
  return true;
}

bool GameCore::saveStateInto(std::span<std::uint8_t> state) {
  if (state.empty() || state.size() != stateSize()) return false;
  if (library_->serialize(state.data(), state.size())) return true;
  library_->stateSize = 0;
  return false;
}

bool GameCore::loadState(std::span<const std::uint8_t> state) {
  return !state.empty() && library_->unserialize(state.data(), state.size());
}

std::size_t GameCore::stateSize() const {
  if (library_->stateSize == 0) library_->stateSize = library_->serializeSize();
  return library_->stateSize;
}

std::span<std::uint8_t> GameCore::batteryMemory() {
  auto* data = static_cast<std::uint8_t*>(library_->memoryData(RETRO_MEMORY_SAVE_RAM));
  const std::size_t size = library_->memorySize(RETRO_MEMORY_SAVE_RAM);
  if (!data || size == 0) return {};
  return {data, size};
}

void GameCore::keepOutput(bool kept) {
  library_->outputKept = kept;
}

std::vector<std::string> GameCore::takeLog() {
  std::vector<std::string> lines;
  lines.swap(library_->log);
  return lines;
}

}  // namespace nirk::player
