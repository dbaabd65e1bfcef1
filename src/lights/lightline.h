#pragma once

#include <QString>

// The court lights as every desk switches them. The desk that holds the relay line switches at
// once; on several desks another desk hands its command to that desk through the store
// (Lichtauftrag, heard on the light channel) and sees the modules' state as that desk stored it
// (Lichtzustand). A one-desk hall switches as it always did.
namespace LightLine {

// The role the line's desk takes on the server while it runs.
inline constexpr const char* role = "relay line";
inline constexpr const char* noHolder = "No desk holds the relay line";

// By hand from this desk: one output, a switch group 1 to 4, or all outputs (group 0). Empty when
// switched or handed to the line's desk, else why not. Throws StoreError.
QString switchOutput(int anschluss, bool on);
QString switchGroup(int gruppe, bool on);

// For the line's desk: carries out the other desks' commands in the order they were given and
// removes them; how many there were.
int carryOutCommands();
// Removes the commands left from before this desk took the line: nobody waits for them any more.
void dropCommands();
// The line's desk stores the module bytes for the other desks' lamps.
void storeModules();
// Another desk takes the module bytes the line's desk stored; true when they changed.
bool readModules();

} // namespace LightLine
