// A DOS view of the host: drive letters, backslashes, names in any letter case.
#pragma once

// Device faults on this host reach the program as the failed result of the operation
// itself; there is no critical-error vector of the run time's to take back.
void RestoreCriticalErrorHandler();
