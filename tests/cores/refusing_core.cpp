// A libretro core that plays nothing and refuses what it can: it gives no
// timing, answers every cheat code with an error in its log, and refuses a
// ROM whose first byte is 0xFF. The engine's tests load it to see how the
// player takes a core's silence and its refusals.

#include <libretro-common/libretro.h>

#include <cstring>

namespace {
retro_environment_t environment = nullptr;
retro_log_printf_t log = nullptr;
}  // namespace

extern "C" {
RETRO_API unsigned retro_api_version() {
  return RETRO_API_VERSION;
}
RETRO_API void retro_set_environment(retro_environment_t callback) {
  environment = callback;
}
RETRO_API void retro_init() {
  retro_log_callback callback{};
  if (environment && environment(RETRO_ENVIRONMENT_GET_LOG_INTERFACE, &callback)) {
    log = callback.log;
  }
}
RETRO_API void retro_deinit() {
  log = nullptr;
}
RETRO_API void retro_get_system_info(retro_system_info* info) {
  std::memset(info, 0, sizeof *info);
  info->library_name = "Recusa";
}
RETRO_API void retro_get_system_av_info(retro_system_av_info* info) {
  std::memset(info, 0, sizeof *info);  // no timing at all
}
RETRO_API void retro_set_video_refresh(retro_video_refresh_t) {}
RETRO_API void retro_set_audio_sample(retro_audio_sample_t) {}
RETRO_API void retro_set_audio_sample_batch(retro_audio_sample_batch_t) {}
RETRO_API void retro_set_input_poll(retro_input_poll_t) {}
RETRO_API void retro_set_input_state(retro_input_state_t) {}
RETRO_API bool retro_load_game(const retro_game_info* game) {
  return game && game->size > 0 && static_cast<const unsigned char*>(game->data)[0] != 0xFF;
}
RETRO_API void retro_unload_game() {}
RETRO_API void retro_run() {}
RETRO_API size_t retro_serialize_size() {
  return 0;
}
RETRO_API bool retro_serialize(void*, size_t) {
  return false;
}
RETRO_API bool retro_unserialize(const void*, size_t) {
  return false;
}
RETRO_API void retro_cheat_reset() {}
RETRO_API void retro_cheat_set(unsigned, bool, const char* code) {
  if (log) log(RETRO_LOG_ERROR, "cannot parse cheat %s\n", code);
}
RETRO_API void* retro_get_memory_data(unsigned) {
  return nullptr;
}
RETRO_API size_t retro_get_memory_size(unsigned) {
  return 0;
}
}
