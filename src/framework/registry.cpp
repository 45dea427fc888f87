#include "framework/registry.h"

namespace kavo::framework {

CRegistryKey::CRegistryKey(const std::string& path, Access access) {
  HKEY key = nullptr;
  const LONG status = access == Access::kRead
                          ? RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key)
                          : RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0,
                                            KEY_WRITE, nullptr, &key, nullptr);
  if (status == ERROR_SUCCESS) m_hKey = key;
}

CRegistryKey::~CRegistryKey() {
  if (m_hKey != nullptr) RegCloseKey(m_hKey);
}

bool CRegistryKey::QueryString(const char* name, std::string& value) const {
  if (m_hKey == nullptr) return false;
  // RegGetValueA ends the string with a NUL even where the stored value has none, and refuses a
  // value that leaves no room for it.
  char data[MAX_PATH * 2];
  DWORD size = sizeof data;
  if (RegGetValueA(m_hKey, nullptr, name, RRF_RT_REG_SZ, nullptr, data, &size) != ERROR_SUCCESS) {
    return false;
  }
  value = data;
  return true;
}

void CRegistryKey::SetString(const char* name, const std::string& value) {
  if (m_hKey == nullptr) return;
  if (value.empty()) {
    RegDeleteValueA(m_hKey, name);
  } else {
    RegSetValueExA(m_hKey, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
  }
}

}  // namespace kavo::framework
