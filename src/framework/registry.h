// A key of the current user's part of the registry, open for as long as the object lives: the
// one place where the framework's settings open and close a key.
//
// Reading opens an existing key only; writing creates the key and the keys above it when they
// are missing. A key that could not be opened reads as empty and writes nothing.
#pragma once

#include <windows.h>

#include <string>

namespace kavo::framework {

class CRegistryKey {
 public:
  enum class Access { kRead, kWrite };

  // `path` is below HKEY_CURRENT_USER.
  CRegistryKey(const std::string& path, Access access);
  ~CRegistryKey();
  CRegistryKey(const CRegistryKey&) = delete;
  CRegistryKey& operator=(const CRegistryKey&) = delete;

  bool IsOpen() const { return m_hKey != nullptr; }
  // Reads the string value `name` into `value`; false when the key is not open, or the value
  // is missing, is no string or does not fit in two paths' length.
  bool QueryString(const char* name, std::string& value) const;
  // Sets the string value `name`; an empty `value` deletes it instead.
  void SetString(const char* name, const std::string& value);

 private:
  HKEY m_hKey = nullptr;
};

}  // namespace kavo::framework
