/*
 * Reads a string resource through a fixed buffer; text beyond 1023 bytes is cut off.
 */
#include "framework/resource_string.h"

namespace kavo::framework {

std::string LoadResourceString(UINT id) {
  char buffer[1024];
  const int length = LoadStringA(GetModuleHandleA(nullptr), id, buffer, sizeof buffer);
  return std::string(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
}

}  // namespace kavo::framework
