/*
 * Turns an errno value into a short Portuguese phrase. EACCES and EPERM share one, and a value
 * without a case keeps its number, as in "erro do sistema 24", so that it can still be looked up.
 */
#include "bridge/player/system_reason.hpp"

#include <cerrno>

namespace nirk::player {

std::string systemReason(int error) {
  switch (error) {
    case ENOENT:
      return "o arquivo não existe";
    case EACCES:
    case EPERM:
      return "permissão negada";
    case EISDIR:
      return "é uma pasta";
    case ENOSPC:
      return "o disco está cheio";
    case EROFS:
      return "o disco é só de leitura";
    case EIO:
      return "erro de leitura ou gravação no disco";
    case ENOTDIR:
      return "uma parte do caminho não é uma pasta";
    case ELOOP:
      return "links simbólicos demais no caminho";
    case ENAMETOOLONG:
      return "o nome é longo demais";
    default:
      return "erro do sistema " + std::to_string(error);
  }
}

}  // namespace nirk::player
