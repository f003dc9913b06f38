// INI lookups as strings, ints and floats, through the cache (IniCache.h), and the number reading they
// share with the font styles. Every lookup of the game uses the default section.
//
// A missing file, section or key shows its message box and yields "", so the numeric forms yield 0.
// Engine thread only.
#pragma once

#include <string>

inline constexpr const char* VV_INI_DEFAULT_SECTION = "";
inline constexpr const char* VV_INI_DEFAULT_FILE = "vv.ini";

// The value of key; an empty key is refused with the message box "Error" / "键值不合法,0长度" and gives
// "". Spaces and tabs around the key are ignored.
std::string vv_iniChar(const std::string& key, const std::string& section = VV_INI_DEFAULT_SECTION,
                       const std::string& file = VV_INI_DEFAULT_FILE);
// atoi / atof of the value.
int vv_iniInt(const std::string& key, const std::string& section = VV_INI_DEFAULT_SECTION,
              const std::string& file = VV_INI_DEFAULT_FILE);
float vv_iniFloat(const std::string& key, const std::string& section = VV_INI_DEFAULT_SECTION,
                  const std::string& file = VV_INI_DEFAULT_FILE);

// The same for INI files written in UTF-8: a GBK key that is not pure ASCII is converted to UTF-8 first.
std::string vv_iniCharU8(const std::string& key, const std::string& section = VV_INI_DEFAULT_SECTION,
                         const std::string& file = VV_INI_DEFAULT_FILE);
int vv_iniIntU8(const std::string& key, const std::string& section = VV_INI_DEFAULT_SECTION,
                const std::string& file = VV_INI_DEFAULT_FILE);
float vv_iniFloatU8(const std::string& key, const std::string& section = VV_INI_DEFAULT_SECTION,
                    const std::string& file = VV_INI_DEFAULT_FILE);

// atoi and atof (as float) of a text, without their undefined cases: values beyond the int range
// saturate, values beyond the float range become infinite. Text that is not a number gives 0.
int vv_iniToInt(const std::string& text);
float vv_iniToFloat(const std::string& text);
