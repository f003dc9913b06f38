// The desktop's answers to the platform functions (Classes/vvos/Platform.h), where a desktop has one:
// - app id, title and version: the build's settings (PROJECT_APP_ID, PROJECT_APP_TITLE, the project
//   version);
// - device id: the random install identifier (InstallId.h) in the engine's writable folder, where the
//   player record is saved;
// - OS type and version: uname's system name and release; device model: uname's machine; maker: the
//   firmware's system vendor when the kernel shows it (/sys/devices/virtual/dmi/id/sys_vendor), else "";
//   executable: /proc/self/exe;
// - language, country, time-zone offset, local date, time and week day: UserLocale.h;
// - the "SD card" is the user's pictures folder (PicturesFolder.h); sharing saves the screenshot there as
//   "<title>-YYYY-MM-DD_HH-MM-SS_mmm.jpg" and says where in a message box (the share text with it),
//   or why it could not;
// - ad networks: there are none; every query is false and showing does nothing.
// Depends on the engine's file access, the frame capture and the framework's text conversion. Main thread.
#pragma once

#include <string>

#include "Classes/vvos/Platform.h"

namespace desktop {

// Every query and its answer, one "query: answer" line each (UTF-8), for tilepop --platform-info.
std::string describePlatform();

}  // namespace desktop
