// The framework's version and the check that a caller was built against the same one. Every page scene
// runs the check when it is created. Depends on the message box and on the director (to end the app).
#pragma once

// The framework version: 3.406.
inline constexpr int VV_VERSION_MAJOR = 3;
inline constexpr int VV_VERSION_MINOR = 406;

// With numbers other than (VV_VERSION_MAJOR, VV_VERSION_MINOR): a message box naming both versions
// (the library's first), then the director is told to end, which closes the application.
void vv_checkVersion(int major, int minor);
