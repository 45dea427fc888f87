#include "framework/path_name.h"

#include "platform/platform.h"

namespace kavo::framework {

std::string FileNamePart(const std::string& path) {
  const LeadByteTable lead = platform::LeadBytes();
  std::size_t start = 0;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const char c = path[i];
    if (c == '\\' || c == '/' || c == ':') {
      start = i + 1;
    } else if (lead[static_cast<unsigned char>(c)]) {
      ++i;  // the second byte, 0x5C in 表 (0x95 0x5C), is no separator
    }
  }
  return path.substr(start);
}

}  // namespace kavo::framework
