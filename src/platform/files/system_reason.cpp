/*
 * Turns errno values and st_mode bits into fixed texts for the user. Both functions work from
 * their argument alone and never read errno, so a caller can save the value first and ask for its
 * text later.
 */
#include "platform/files/system_reason.hpp"

#include <sys/stat.h>

#include <cerrno>

namespace vanto {

std::string systemReason(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return "Acesso negado";
    case ENOENT:
      return "Pasta não encontrada";
    case ENOTDIR:
      return "Uma parte do caminho não é uma pasta";
    // RegularFile passes this value itself, because opening a directory read-only succeeds and
    // sets no error.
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
    case EINTR:
      return "A operação foi interrompida";
    // EWOULDBLOCK is the same number on Linux, so a case of its own would not compile.
    case EAGAIN:
      return "O recurso está ocupado; tente de novo";
    case EBUSY:
      return "O dispositivo ou o arquivo está ocupado";
    case EEXIST:
      return "O arquivo já existe";
    case ENXIO:
    case ENODEV:
      return "O dispositivo não existe";
    case ENOMEM:
      return "Falta memória";
    case EOVERFLOW:
      return "O arquivo é grande demais";
    case EXDEV:
      return "O arquivo está em outro disco";
    case EOPNOTSUPP:
      return "O sistema de arquivos não permite esta operação";
    case EINVAL:
      return "Operação inválida para este arquivo";
    case ESTALE:
      return "O arquivo não está mais no servidor";
    case ETIMEDOUT:
      return "O tempo de espera acabou";
    case EBADF:
      return "O arquivo não está aberto";
    // EPIPE, for one, is 32 on Linux and gives "Erro do sistema número 32".
    default:
      return "Erro do sistema número " + std::to_string(error);
  }
}

std::string kindOfFile(mode_t mode) {
  // The file type is one value within the mode, so at most one of these tests holds and their
  // order does not matter.
  if (S_ISREG(mode)) return "";
  if (S_ISDIR(mode)) return "uma pasta";
  if (S_ISFIFO(mode)) return "um FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "um dispositivo";
  if (S_ISSOCK(mode)) return "um socket";
  // The mode of a symbolic link, as lstat gives it, ends here.
  return "um arquivo especial";
}

}  // namespace vanto
