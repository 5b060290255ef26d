// Symbolic links that a save must not follow: in a directory where anyone may make
// files and only a file's owner may remove it (sticky and world-writable, as /tmp), a
// link that neither the user nor the directory's owner made can lead a save into any
// file the user may write. The kernel refuses to follow these where protected_symlinks
// is on; a save refuses them whatever its setting.
#pragma once

#include <string>

// Whether reaching `path` follows such a link, in any component of it or of the links
// it leads through. A component that does not exist ends the look: nothing past it is
// followed.
bool FollowsForeignLink(const std::string& path);
