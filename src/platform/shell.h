// Shell family: hand an address to the user's browser; the platform's version.
#pragma once

namespace tavrel {

// Opens an http(s) address in the user's browser, handed over byte for byte as given (no escape
// is decoded or added). Returns false when the address is refused or nothing could open it.
bool OpenAddress(const char* address);

// The platform family identifier as the system numbers it: 2 for the NT family, below 2 for the
// older family the reader refuses to run on. The Linux build reports 2.
int PlatformId();

}  // namespace tavrel
