#include "ticker/core/write_failure.h"

#include <cerrno>
#include <cstring>

#include "ticker/core/log.h"
#include "ticker/core/settings.h"
#include "ticker/core/status.h"
#include "toolkit/core/environment/environment.h"

namespace {

bool German() { return TickerSettings.language == 1; }

std::string FileName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string WriteErrorText(int error) {
  switch (error) {
    case ENOSPC:
      return "disk full";
    case EROFS:
      return "read-only file system";
    case EACCES:
    case EPERM:
      return "no permission";
    case 0:
      return "unknown error";
    default:
      return std::strerror(error);
  }
}

std::string WriteErrorTextForUser(int error) {
  if (!German()) return WriteErrorText(error);
  switch (error) {
    case ENOSPC:
      return "Datentr\xe4ger voll";
    case EROFS:
      return "schreibgesch\xfctztes Dateisystem";
    case EACCES:
    case EPERM:
      return "keine Berechtigung";
    default:
      return "Fehler " + std::to_string(error);
  }
}

std::string WriteFailureStatus(const std::string& path, int error) {
  const std::string name = FileName(path);
  if (error == ENOSPC)
    return German() ? "Datentr\xe4ger voll: " + name + " wurde nicht gespeichert"
                    : "Disk full: " + name + " was not saved";
  if (error == EROFS || error == EACCES || error == EPERM)
    return German() ? "Ordner schreibgesch\xfctzt: " + name + " wurde nicht gespeichert"
                    : "Folder is read-only: " + name + " was not saved";
  return German() ? name + " konnte nicht gespeichert werden" : name + " could not be saved";
}

void ShowWriteFailure(const std::string& path) {
  const int error = kvfile_last_error();
  LogLine("could not write %s: %s", path.c_str(), WriteErrorText(error).c_str());
  ShowStatus("%s", WriteFailureStatus(path, error).c_str());
}
