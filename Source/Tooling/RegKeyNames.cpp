// RegKeyNames: the root's name at the front of a full key name.
#include <string>

#include "Tooling/RegFile.h"

namespace kivo::platform {

std::u16string_view RootName(RegistryKey root) {
  return root == HKEY_CURRENT_USER ? u"HKEY_CURRENT_USER" : u"HKEY_LOCAL_MACHINE";
}

bool SplitKeyName(std::u16string_view keyName, RegistryKey* root, std::u16string* subkey) {
  if (!keyName.empty() && keyName.back() == u'\\') keyName.remove_suffix(1);
  size_t separator = keyName.find(u'\\');
  std::u16string_view rootName = keyName.substr(0, separator);
  std::u16string_view rest = separator == std::u16string_view::npos ? std::u16string_view{}
                                                                    : keyName.substr(separator + 1);
  for (RegistryKey candidate : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
    // A root's name is a key name too: matched as the registry matches names.
    if (!SameName(rootName, RootName(candidate))) continue;
    // Every level must have a name that fits.
    size_t start = 0;
    while (!rest.empty()) {
      size_t end = rest.find(u'\\', start);
      size_t length = (end == std::u16string_view::npos ? rest.size() : end) - start;
      if (length == 0 || length > kMaxKeyNameLength) return false;
      if (end == std::u16string_view::npos) break;
      start = end + 1;
    }
    *root = candidate;
    subkey->assign(rest);
    return true;
  }
  return false;
}

}  // namespace kivo::platform
