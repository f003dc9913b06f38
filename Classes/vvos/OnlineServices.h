// The doors to the online services that the screens open: sharing a screenshot, the maker's other
// apps and the privacy-policy page. The pages themselves are not in the desktop game yet: each call
// says in the log what it would open, with the texts it would send.
// Depends on the app identity (AppIdentity.h) and the framework's log. Engine thread only.
#pragma once

// Shares a screenshot with vv_shareGetText().
void vv_shareScreen();
// Opens the page of the maker's other apps.
void vv_adShowMoreApps();
// Opens the privacy-policy page.
void vv_show_privacypolicy();
