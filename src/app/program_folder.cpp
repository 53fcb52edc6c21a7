/*
 * Builds a path by swapping the executable's own file name for the given one.
 */
#include "app/program_folder.h"

#include <windows.h>

std::string pathBesideProgram(const char* name) {
  char module[512] = {};
  GetModuleFileNameA(nullptr, module, sizeof module - 1);
  std::string path(module);
  path.erase(path.find_last_of('\\') + 1);
  return path + name;
}
