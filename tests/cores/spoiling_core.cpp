// A libretro core with 8 KiB of battery memory that takes part of any state
// it is given, its battery memory first, and then refuses it, as a core may
// that finds a fault halfway through. The saves' tests load it to see that a
// refused state leaves the game's battery as it was.

#include <libretro-common/libretro.h>

#include <cstring>

namespace {
unsigned char battery[8192];
constexpr std::size_t kStateSize = 16;
}  // namespace

extern "C" {
RETRO_API unsigned retro_api_version() {
  return RETRO_API_VERSION;
}
RETRO_API void retro_set_environment(retro_environment_t) {}
RETRO_API void retro_init() {}
RETRO_API void retro_deinit() {}
RETRO_API void retro_get_system_info(retro_system_info* info) {
  std::memset(info, 0, sizeof *info);
  info->library_name = "Estraga";
}
RETRO_API void retro_get_system_av_info(retro_system_av_info* info) {
  std::memset(info, 0, sizeof *info);
}
RETRO_API void retro_set_video_refresh(retro_video_refresh_t) {}
RETRO_API void retro_set_audio_sample(retro_audio_sample_t) {}
RETRO_API void retro_set_audio_sample_batch(retro_audio_sample_batch_t) {}
RETRO_API void retro_set_input_poll(retro_input_poll_t) {}
RETRO_API void retro_set_input_state(retro_input_state_t) {}
RETRO_API bool retro_load_game(const retro_game_info* game) {
  return game && game->size > 0;
}
RETRO_API void retro_unload_game() {}
RETRO_API void retro_run() {}
RETRO_API size_t retro_serialize_size() {
  return kStateSize;
}
RETRO_API bool retro_serialize(void* data, size_t size) {
  if (size < kStateSize) return false;
  std::memset(data, 0x5A, kStateSize);
  return true;
}
RETRO_API bool retro_unserialize(const void*, size_t) {
  std::memset(battery, 0xEE, sizeof battery);
  return false;
}
RETRO_API void retro_cheat_reset() {}
RETRO_API void retro_cheat_set(unsigned, bool, const char*) {}
RETRO_API void* retro_get_memory_data(unsigned id) {
  return id == RETRO_MEMORY_SAVE_RAM ? battery : nullptr;
}
RETRO_API size_t retro_get_memory_size(unsigned id) {
  return id == RETRO_MEMORY_SAVE_RAM ? sizeof battery : 0;
}
}
