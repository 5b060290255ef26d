/*
 * Gives RestoreCriticalErrorHandler an empty body, so calling it changes nothing.
 */
#include "platform/dos.h"

void RestoreCriticalErrorHandler() {}
