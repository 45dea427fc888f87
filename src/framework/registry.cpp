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
  char data[MAX_PATH * 2] = {};
  DWORD type = 0, size = sizeof data - 1;  // the last byte stays the end of the string
  const LONG status =
      RegQueryValueExA(m_hKey, name, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
  if (status != ERROR_SUCCESS || type != REG_SZ) return false;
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
