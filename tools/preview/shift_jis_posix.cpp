// The conversion on POSIX, by the C library's iconv, which knows code page 932 as "CP932".
#include <iconv.h>

#include <cerrno>

#include "shift_jis.h"

namespace kavo::preview {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

class Converter {
 public:
  Converter() : m_cd(iconv_open("UTF-8", "CP932")) {}
  ~Converter() {
    if (Ready()) iconv_close(m_cd);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool Ready() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

  std::string Convert(std::string_view text) {
    std::string out;
    std::string in(text);
    char* inPtr = in.data();
    std::size_t inLeft = in.size();
    char buffer[256];
    while (inLeft > 0) {
      char* outPtr = buffer;
      std::size_t outLeft = sizeof buffer;
      const std::size_t result = iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft);
      out.append(buffer, sizeof buffer - outLeft);
      if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
        // An invalid or cut-off character: mark it and go on after its first byte.
        out += kReplacement;
        ++inPtr;
        --inLeft;
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
      }
    }
    return out;
  }

 private:
  iconv_t m_cd;
};

}  // namespace

std::string ShiftJisToUtf8(std::string_view text) {
  static Converter converter;
  if (!converter.Ready()) {
    // Without the converter, keep what ASCII there is; mark everything else.
    std::string out;
    for (char c : text) {
      if (static_cast<unsigned char>(c) < 0x80) {
        out += c;
      } else {
        out += kReplacement;
      }
    }
    return out;
  }
  return converter.Convert(text);
}

}  // namespace kavo::preview
