// The browser edition's file mask.
#pragma once

// Files are made as a login shell makes them, with the mask 022: emscripten's own mask
// takes every permission, and the files saved would be unreadable.
void UseLoginFileMask();
