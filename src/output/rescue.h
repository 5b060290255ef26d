// Keeping the document when the run is ended from outside: a break, or the system
// (a hang-up, a termination).
#pragma once

// Whether any line of the document holds a character.
bool DocumentHoldsText();

// Writes a document that holds text to a rescue file in its own format, and says where
// on stderr.
void RescueDocument();
