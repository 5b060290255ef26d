// What a file holds besides its bytes, owner and permission bits: extended attributes,
// its ACL among them, which a save that replaces the file must carry over.
#pragma once

#include <string>

// Puts the extended attributes of the file at `path` (its ACL too: system.posix_acl_access)
// on the open file `fd`. False when one of them cannot be, which the new file would lose.
bool CopyFileAttributes(const std::string& path, int fd);
