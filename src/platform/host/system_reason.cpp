/*
 * Turns an errno value into user text through one switch: listed codes get a fixed sentence, the
 * rest a text built from the number.
 */
#include "platform/host/system_reason.hpp"

#include <cerrno>
#include <cstring>

namespace vanto {

std::string systemReason(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return "Acesso negado";
    // Speaks of a folder because FileReplacement takes ENOENT from its stat of the target as a new
    // file; a missing directory still fails when the temporary is opened.
    case ENOENT:
      return "Pasta não encontrada";
    case ENOTDIR:
      return "Uma parte do caminho não é uma pasta";
    case EISDIR:
      return "É uma pasta, não um arquivo";
    case EROFS:
      return "O disco só permite leitura";
    case ENOSPC:
      return "O disco está cheio";
    case EDQUOT:
      return "A cota de disco acabou";
    case EFBIG:
      return "O arquivo passa do tamanho permitido";
    case EIO:
      return "Erro de leitura ou gravação no disco";
    case ENAMETOOLONG:
      return "O nome é longo demais";
    case ELOOP:
      return "Links simbólicos demais no caminho";
    case EMFILE:
    case ENFILE:
      return "Arquivos abertos demais";
    case ETXTBSY:
      return "O arquivo está em uso";
    // EINVAL, 22 on Linux, gives "Erro do sistema 22" with strerror's words in parentheses.
    default:
      return std::string("Erro do sistema ") + std::to_string(error) + " (" + std::strerror(error) +
             ")";
  }
}

}  // namespace vanto
