#include "bridge/player/game_session.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "bridge/player/battery_save.hpp"
#include "bridge/player/cheat_codes.hpp"
#include "bridge/player/core_choice.hpp"
#include "bridge/player/core_looks.hpp"
#include "bridge/player/engine/core_locator.hpp"
#include "bridge/player/engine/game_core.hpp"
#include "bridge/player/message_log.hpp"
#include "bridge/player/picture_files.hpp"
#include "bridge/player/rewind_trail.hpp"
#include "bridge/player/rom_image.hpp"
#include "bridge/player/save_places.hpp"
#include "bridge/player/sound_path.hpp"
#include "bridge/player/state_container.hpp"
#include "bridge/player/state_files.hpp"
#include "bridge/player/video_frame.hpp"
#include "bridge/rom_lookup.hpp"
#include "platform/files/system_reason.hpp"
#include "platform/text/command_words.hpp"
#include "platform/text/name_pattern.hpp"
#include "platform/text/word_list.hpp"

namespace nirk::player {

struct GameSession::Parts {
  MessageLog messages;
  std::unique_ptr<GameCore> core;
  std::string romPath;
  std::optional<SavePlaces> places;  // where the game's own files go
  std::string title;
  PlayRequest request;
  std::optional<FrameComposer> composer;
  // With -up, the core's picture of the last refresh that showed one; else
  // the core's own is always that.
  std::optional<CorePicture> heldPicture;
  // The pictures shown so far, and the one put together whole for picture()
  // (a screenshot, the headless PNG), made only when asked for.
  std::uint64_t picturesShown = 0;
  Image composed;
  std::uint64_t composedOf = ~std::uint64_t{0};
  std::optional<SoundPath> sound;
  std::optional<BatterySave> battery;
  StateOwner stateOwner;
  CartridgeMemory cartridge;
  std::vector<std::int16_t> coreSound;
  double framesPerRefresh = 1;  // core frames due each refresh
  double framesOwed = 0;
  std::uint64_t refreshes = 0;
  std::uint64_t soundFramesGiven = 0;
  std::vector<std::int16_t> soundReady;
  bool fresh = false;
  int exitStatus = 0;
  std::optional<double> lastBatteryCheck;  // on the caller's clock
  std::optional<RewindTrail> rewind;       // none when the core cannot keep its state
  bool rewindKept = true;
  // The picture of the refresh last rewound to, shown until the game runs on.
  const CorePicture* rewound = nullptr;
  int volume = 10;  // -volume's scale
  CoreModel model = CoreModel::GameBoy;

  // The refresh's share of a second of sound, from the sound path or silent.
  void giveRefreshSound(bool silent);

  // The steps of opening, in order. One that can fail answers why: the line
  // for the player's screen and nirk's exit status.
  struct Refusal {
    std::string error;
    int exitStatus = 1;
  };
  using Step = std::optional<Refusal>;
  Step chooseRom();
  Step readRom(std::optional<RomImage>& rom);
  Step startCore(const RomImage& rom);
  void addCheats();
  void sayWhatHasNoEffect();
  void setFrame();
  void setPace();
  void placeFiles();
  void loadBattery();
  void keepRewind();

  // The core's last picture (or one the way back kept) is the one to show
  // from now on.
  void pictureShown() { pictureShown(core->picture()); }
  void pictureShown(const CorePicture& picture) {
    if (picture.width <= 0) return;
    composer->fit(picture.width, picture.height);
    if (request.refreshPeriod >= 2) heldPicture = picture;
    ++picturesShown;
  }

  void passOnCoreLog() {
    // The core's own words are in English and for whoever debugs it: the
    // error stream, not the player's screen.
    for (const std::string& line : core->takeLog()) std::fprintf(stderr, "%s\n", line.c_str());
  }
};

namespace {

// "Também servem: A, B e mais 3": the other matches on one line of the screen.
std::string othersLine(const std::vector<std::string>& others) {
  constexpr std::size_t kLineColumns = 80;
  std::string line = "Também servem: ";
  for (std::size_t i = 0; i < others.size(); ++i) {
    const std::string next = (i == 0 ? "" : ", ") + others[i];
    const std::size_t left = others.size() - i - 1;
    const std::string rest = left > 0 ? " e mais " + std::to_string(left) : "";
    // A name goes in only if it still fits together with the count of those after it, so the
    // shorter line returned here was already measured one step earlier. The first name goes in
    // whatever its length. With 5 names and a stop at i = 2, two are shown and the line ends in "e
    // mais 3". Sizes are in bytes, so an accented letter counts as two.
    if (i > 0 && (line + next + rest).size() > kLineColumns - 1) {
      return line + " e mais " + std::to_string(others.size() - i);
    }
    line += next;
  }
  return line;
}

// The background file as the ROM's name is found: a DOS path mapped, and a
// name that is not there as typed looked for without regard to case.
std::string backgroundFile(const std::string& typed) {
  std::string mapped = singleSlashes(vanto::mapDosPath(typed));
  std::error_code error;
  if (std::filesystem::exists(mapped, error)) return mapped;
  const std::filesystem::path given(mapped);
  const std::filesystem::path folder = given.has_parent_path() ? given.parent_path() : ".";
  const std::string name = given.filename().string();
  // A name with wildcards is no file's own name, whatever the case.
  if (name.find_first_of("*?") != std::string::npos) return mapped;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    const std::string candidate = it->path().filename().string();
    if (vanto::hostNameMatches(name, candidate)) {
      return (given.has_parent_path() ? folder / candidate : std::filesystem::path(candidate))
          .string();
    }
  }
  return mapped;
}

std::string modelName(CoreModel model) {
  switch (model) {
    case CoreModel::GameBoy:
      return "Game Boy";
    case CoreModel::SuperGameBoy:
      return "Super Game Boy";
    case CoreModel::GameBoyColour:
      return "Game Boy Color";
  }
  return "";
}

}  // namespace

Opening GameSession::open(const PlayRequest& request) {
  auto parts = std::make_unique<Parts>();
  Parts& p = *parts;
  p.request = request;
  // The ROM's path is joined once: it is in every message and file name after.
  p.request.rom = singleSlashes(request.rom);
  for (const std::string& problem : request.problems) p.messages.say(problem);

  std::optional<RomImage> rom;
  Parts::Step refused = p.chooseRom();
  if (!refused) refused = p.readRom(rom);
  if (!refused) refused = p.startCore(*rom);
  if (refused) {
    Opening opening;
    opening.error = std::move(refused->error);
    opening.exitStatus = refused->exitStatus;
    return opening;
  }
  p.addCheats();
  p.sayWhatHasNoEffect();
  p.setFrame();
  p.setPace();
  p.placeFiles();
  p.loadBattery();
  p.keepRewind();
  p.passOnCoreLog();

  Opening opening;
  opening.session.reset(new GameSession(std::move(parts)));
  return opening;
}

// The typed name to the one ROM file it means. A folder is refused here,
// before the lookup could take its name for a pattern; the lookup itself
// finds only files.
GameSession::Parts::Step GameSession::Parts::chooseRom() {
  const std::string& typed = request.rom;
  if (typed.empty()) {
    // What an untouched front-end sends: "nirk " alone.
    return Refusal{"Nenhuma ROM escolhida: escolha uma em \"Escolher rom\".", 1};
  }
  // What stands at the name, when something does: a folder, a FIFO or a device
  // is said for what it is, and a name the system refuses (a loop of links, a
  // folder that may not be searched) with its reason, never as a ROM not found.
  struct stat info {};
  if (::stat(typed.c_str(), &info) == 0) {
    if (!S_ISREG(info.st_mode)) {
      return Refusal{"A ROM é " + vanto::kindOfFile(info.st_mode) + ", não um arquivo: " + typed,
                     1};
    }
  } else if (errno != ENOENT && errno != ENOTDIR) {
    return Refusal{"Não foi possível ler a ROM " + typed + ": " + vanto::systemReason(errno), 1};
  }
  const std::optional<RomChoice> choice = findRom(typed);
  if (!choice) return Refusal{"ROM não encontrada: " + typed, 1};
  if (choice->chosen) {
    messages.say("ROM escolhida: " + choice->file.substr(choice->file.find_last_of('/') + 1));
    if (!choice->others.empty()) messages.say(othersLine(choice->others));
  }
  romPath = choice->file;
  return std::nullopt;
}

// The file, its header's checks and its title.
GameSession::Parts::Step GameSession::Parts::readRom(std::optional<RomImage>& rom) {
  std::string error;
  rom = readRomImage(romPath, error);
  if (!rom) return Refusal{error, 1};
  if (!rom->archivedOthers.empty()) {
    messages.say("ROM escolhida em " + romPath.substr(romPath.find_last_of('/') + 1) + ": " +
                 rom->archivedName);
    messages.say(othersLine(rom->archivedOthers));
  }
  if (!rom->headerChecksumGood && !request.noChecksum) {
    return Refusal{"Soma de verificação do cabeçalho errada: o Game Boy recusaria " + romPath +
                       " (-nocrc joga assim mesmo)",
                   1};
  }
  if (!rom->globalChecksumGood && !request.noChecksum) {
    messages.say("Aviso: soma de verificação global errada em " + romPath);
  }
  // Homebrew and test ROMs often leave the header's title blank: the window is
  // then named after the file.
  title = rom->title.empty() ? std::filesystem::path(romPath).stem().string() : rom->title;
  return std::nullopt;
}

// The core found, opened and given the game as the model it is to be.
GameSession::Parts::Step GameSession::Parts::startCore(const RomImage& rom) {
  const std::vector<std::string> folders = coreFolders();
  const std::vector<std::string> corePaths = locateCores(folders);
  if (corePaths.empty()) {
    return Refusal{"Nenhum núcleo de Game Boy encontrado: procurei " +
                       vanto::joinedInPortuguese(kCoreFiles) + " em " +
                       vanto::joinedInPortuguese(folders),
                   127};
  }
  model = chooseModel(rom, request.noColour, request.noSuperGameBoy);
  CoreChoice chosen = chooseCore(corePaths, romPath, rom, model);
  if (!chosen.core) return Refusal{chosen.error, chosen.exitStatus};
  core = std::move(chosen.core);
  cartridge = rom.cartridge;
  stateOwner = {rom.globalChecksum, static_cast<std::uint32_t>(rom.bytes.size()), core->name(),
                core->stateSize()};
  if (model != CoreModel::GameBoy && !core->canBe(model)) {
    // Gambatte has no Super Game Boy: such a game plays as it would on the
    // plain Game Boy.
    std::fprintf(stderr, "nirk: %s não emula o %s\n", core->name().c_str(),
                 modelName(model).c_str());
    model = CoreModel::GameBoy;
  }
  return std::nullopt;
}

void GameSession::Parts::addCheats() {
  const CheatCodes cheats = readCheatCodes(request.cheats);
  for (const std::string& code : cheats.invalid) {
    messages.say("Código de trapaça inválido, ignorado: " + code);
  }
  for (unsigned i = 0; i < cheats.valid.size(); ++i) {
    if (!core->addCheat(i, cheats.valid[i])) {
      messages.say("O núcleo " + core->name() +
                   " recusou o código de trapaça, ignorado: " + cheats.valid[i]);
    }
  }
}

void GameSession::Parts::sayWhatHasNoEffect() {
  if (request.withoutEffect.empty()) return;
  std::string line = "Sem efeito neste motor: ";
  for (std::size_t i = 0; i < request.withoutEffect.size(); ++i) {
    line += (i ? ", " : "") + request.withoutEffect[i];
  }
  messages.say(line);
}

// The video mode's frame, with the background when the mode shows one.
void GameSession::Parts::setFrame() {
  std::optional<Image> background;
  if (!request.background.empty() && modeShowsBackground(request.videoMode)) {
    const std::string file = backgroundFile(request.background);
    std::string error;
    background = readPicture(file, error);
    if (!background) {
      messages.say("Não foi possível ler o fundo " + file + " (" + error +
                   "): o jogo segue sem ele");
    }
  }
  composer.emplace(request.videoMode, std::move(background));
}

// The game's clock runs ifreq x vp cycles a second: at each refresh, vp
// cycles' worth of the core's frames are due, and its sound stretches to
// fill the refresh's share of a second.
void GameSession::Parts::setPace() {
  const double coreFps = core->framesPerSecond();
  const double coreRate = core->sampleRate();
  framesPerRefresh = request.vblankPeriod * coreFps / kMachineClock;
  const double speed = gameSpeed(request);
  const double samplesPerFrame = coreRate / coreFps;
  const int lead = static_cast<int>(std::ceil(2 * samplesPerFrame));
  // Room for the lead, the most frames a refresh can bring, and as much again.
  const int backlog =
      lead + static_cast<int>(2 * (std::ceil(framesPerRefresh) + 2) * samplesPerFrame);
  volume = request.volume;
  sound.emplace(coreRate * speed / kSoundRate, lead, backlog, request.stereo, request.volume,
                !request.soundOff);
}

// Where the battery save, the states and the screenshots go: said once when
// that is not beside the ROM, so the player knows where to find them.
void GameSession::Parts::placeFiles() {
  places.emplace(romPath);
  if (places->inSavesFolder()) {
    messages.say("A pasta da ROM não aceita arquivos novos: saves, estados e fotos vão para " +
                 places->savesFolder());
  }
}

// The cartridge's battery save, for a game that has one. Only
// a cartridge with a battery keeps its RAM: a core may show the RAM of one
// without, which no game expects to find again.
void GameSession::Parts::loadBattery() {
  std::span<std::uint8_t> memory = core->batteryMemory();
  if (!cartridge.battery || memory.empty()) return;
  battery.emplace(places->writeTo(".sav"), places->readFrom(".sav"));
  std::string error;
  if (!battery->load(memory, error)) {
    messages.say("Não foi possível ler o save " + battery->readFrom() + ": " + error +
                 ". O jogo segue com o save só na memória: nada é gravado sobre ele");
  }
}

// The last seconds of play, for running them backwards, where the core can
// give its state. One that cannot costs nothing.
void GameSession::Parts::keepRewind() {
  const std::vector<std::uint8_t> state = core->saveState();
  if (state.empty()) return;
  rewind.emplace(static_cast<std::size_t>(std::ceil(kRewindSeconds * request.refreshRate)),
                 kRewindBudget, 1.0 / request.refreshRate);
}

void GameSession::Parts::giveRefreshSound(bool silent) {
  ++refreshes;
  // Exactly the refreshes' share of the seconds so far, so that N refreshes
  // always give N / ifreq seconds.
  const std::uint64_t due = refreshes * static_cast<std::uint64_t>(kSoundRate) /
                            static_cast<std::uint64_t>(request.refreshRate);
  const auto frames = static_cast<std::size_t>(due - soundFramesGiven);
  if (silent) {
    soundReady.insert(soundReady.end(), frames * kSoundChannels, 0);
  } else {
    sound->take(frames, soundReady);
  }
  soundFramesGiven = due;
}

GameSession::GameSession(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

GameSession::~GameSession() {
  // This must happen while parts_ is alive, since the battery memory belongs to the core inside
  // it.
  flushBattery();
}

void GameSession::runRefresh(PadState pad, double now) {
  Parts& p = *parts_;
  p.framesOwed += p.framesPerRefresh;
  int frames = 0;
  for (; p.framesOwed >= 1; p.framesOwed -= 1) ++frames;
  const bool kept = p.rewind && p.rewindKept;
  if (kept) p.rewind->beforeRefresh(*p.core, frames);
  for (int i = 0; i < frames; ++i) p.core->runFrame(pad);
  if (kept) p.rewind->recorded(pad, frames);
  if (frames > 0) p.rewound = nullptr;
  p.coreSound.clear();
  p.core->takeSound(p.coreSound);
  p.sound->put(p.coreSound);
  p.giveRefreshSound(false);

  const std::uint64_t period = p.request.refreshPeriod >= 2 ? p.request.refreshPeriod : 1;
  p.fresh = (p.refreshes - 1) % period == 0;
  if (p.fresh) p.rewound ? p.pictureShown(*p.rewound) : p.pictureShown();

  if (!p.lastBatteryCheck) p.lastBatteryCheck = now;
  if (p.battery && now - *p.lastBatteryCheck >= 1.0) {
    p.lastBatteryCheck = now;
    flushBattery();
  }
  p.passOnCoreLog();
}

bool GameSession::canRewind() const {
  return parts_->rewind.has_value();
}

bool GameSession::rewindRefresh() {
  Parts& p = *parts_;
  if (!p.rewind) return false;
  // The way back is heard as silence, every refresh its share all the same.
  p.giveRefreshSound(true);
  const CorePicture* picture = p.rewind->stepBack(*p.core);
  p.passOnCoreLog();
  if (!picture) {
    p.fresh = false;
    return false;
  }
  p.rewound = picture;
  p.pictureShown(*picture);
  p.fresh = true;
  return true;
}

void GameSession::changeVolume(int steps) {
  Parts& p = *parts_;
  p.volume = std::clamp(p.volume + steps, 0, 15);
  p.sound->setVolume(p.volume);
  p.messages.say("Volume " + std::to_string(p.volume) + " de 15 (10 é o normal)");
}

void GameSession::nextPalette() {
  Parts& p = *parts_;
  // A colour or Super Game Boy game has colours of its own.
  if (p.model != CoreModel::GameBoy) {
    p.messages.say("As paletas são para os jogos do Game Boy sem cor");
    return;
  }
  p.messages.say(player::nextPalette(*p.core));
}

void GameSession::toggleGhosting() {
  Parts& p = *parts_;
  p.messages.say(player::toggleGhosting(*p.core));
}

void GameSession::keepRewind(bool kept) {
  parts_->rewindKept = kept;
}

std::size_t GameSession::rewindBytes() const {
  return parts_->rewind ? parts_->rewind->bytes() : 0;
}

PictureLayers GameSession::layers() const {
  const Parts& p = *parts_;
  Picture frame = p.composer->frame();
  frame.fresh = p.fresh;
  PictureLayers layers{frame, {}};
  // Before the first refresh that shows one, there is no picture to lie over
  // the frame.
  const CorePicture* shown = p.request.refreshPeriod >= 2
                                 ? (p.heldPicture ? &*p.heldPicture : nullptr)
                             : p.rewound           ? p.rewound
                             : p.picturesShown > 0 ? &p.core->picture()
                                                   : nullptr;
  if (shown && shown->width > 0 && !shown->bytes.empty()) {
    layers.game = {shown->bytes.data(),
                   shown->format,
                   shown->width,
                   shown->height,
                   shown->rowBytes(),
                   (frame.width - shown->width) / 2,
                   (frame.height - shown->height) / 2,
                   &shown->changes};
  }
  return layers;
}

Picture GameSession::picture() const {
  Parts& p = *parts_;
  if (p.composedOf != p.picturesShown) {
    composeFrame(layers(), p.composed);
    p.composedOf = p.picturesShown;
  }
  return {p.composed.pixels.data(), p.composed.width, p.composed.height, p.fresh};
}

void GameSession::takeSound(std::vector<std::int16_t>& samples) {
  samples.insert(samples.end(), parts_->soundReady.begin(), parts_->soundReady.end());
  parts_->soundReady.clear();
}

double GameSession::refreshRate() const {
  return parts_->request.refreshRate;
}
bool GameSession::noDelay() const {
  return parts_->request.noDelay;
}
bool GameSession::soundOn() const {
  return !parts_->request.soundOff;
}
bool GameSession::controllersIgnored() const {
  return parts_->request.noJoystick;
}
std::string GameSession::title() const {
  return parts_->title;
}

bool GameSession::saveState(int slot) {
  Parts& p = *parts_;
  std::string error;
  if (p.rewind) p.rewind->settle(*p.core);
  const std::vector<std::uint8_t> state = p.core->saveState();
  const bool saved = !state.empty()
                         ? writeStateSlot(*p.places, slot, packState(p.stateOwner, state), error)
                         : writeStateSlot(*p.places, slot, state, error);
  p.messages.say(saved ? "Estado salvo no espaço " + std::to_string(slot)
                       : "Não foi possível salvar o estado " + std::to_string(slot) + ": " + error);
  return saved;
}

bool GameSession::loadState(int slot) {
  Parts& p = *parts_;
  std::string error;
  const std::optional<std::vector<std::uint8_t>> file = readStateSlot(*p.places, slot, error);
  std::optional<std::span<const std::uint8_t>> state;
  if (file) state = unpackState(p.stateOwner, *file, error);
  bool loaded = false;
  if (state) {
    // A core that refuses a state may have taken part of it already, the
    // battery memory among it: that goes back as it was.
    const std::span<std::uint8_t> memory = p.core->batteryMemory();
    const std::vector<std::uint8_t> before(memory.begin(), memory.end());
    loaded = p.core->loadState(*state);
    if (!loaded) {
      std::copy(before.begin(), before.end(), memory.begin());
      error = "o núcleo não o aceitou";
    }
  }
  if (loaded) {
    showLoadedState(*state);
    if (p.rewind) p.rewind->startAgain(*p.core, *state);
  }
  p.messages.say(loaded
                     ? "Estado " + std::to_string(slot) + " carregado"
                     : "Não foi possível carregar o estado " + std::to_string(slot) + ": " + error);
  return loaded;
}

// A core draws its picture only as it runs, so the one shown would still be
// the game's from before the state, also while paused, and a screenshot would
// take that. One frame is run from the state, its sound dropped, for the
// picture the game shows next; the state is then put back, so that the game
// goes on from exactly where it was saved.
void GameSession::showLoadedState(std::span<const std::uint8_t> state) {
  Parts& p = *parts_;
  p.core->runFrame(0);
  p.coreSound.clear();
  p.core->takeSound(p.coreSound);
  p.coreSound.clear();
  p.core->loadState(state);
  p.rewound = nullptr;
  p.pictureShown();
  p.fresh = true;
}

bool GameSession::saveScreenshot() {
  Parts& p = *parts_;
  std::string error;
  const std::optional<std::string> file = writeScreenshot(*p.places, composeFrame(layers()), error);
  p.messages.say(file ? "Foto salva: " + *file : "Não foi possível salvar a foto: " + error);
  return file.has_value();
}

void GameSession::flushBattery() {
  Parts& p = *parts_;
  if (!p.battery || !p.core || p.battery->memoryOnly()) return;
  const std::span<std::uint8_t> memory = p.core->batteryMemory();
  if (!p.battery->changed(memory)) return;
  std::string error;
  if (p.battery->write(memory, error)) {
    p.exitStatus = 0;
  } else {
    // Said once while it keeps failing, not at every second's try.
    if (p.exitStatus == 0) {
      p.messages.say("Não foi possível gravar o save " + p.battery->path() + ": " + error);
    }
    p.exitStatus = 1;
  }
}

std::vector<std::string> GameSession::takeMessages() {
  return parts_->messages.take();
}

int GameSession::exitStatus() const {
  // A save that could not be read was never written over: the game's
  // progress since is lost, and the end says so.
  if (parts_->battery && parts_->battery->memoryOnly()) return 1;
  return parts_->exitStatus;
}

}  // namespace nirk::player
