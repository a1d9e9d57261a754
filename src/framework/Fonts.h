#pragma once

#include <string>
#include <vector>

// The installed font families, in the framework's order. Families the game
// asks for by name that a Linux desktop lacks are listed too, after the
// installed ones, when a face that stands in for them is installed: the
// rounded bold face for "Arial Rounded MT Bold" and the Arial-metric sans
// for "Arial". Drawing in such a name draws in its stand-in.
int FontCount();
std::string Font(int index);

// The installed family that draws a listed name ("" when none does).
std::string FontStandIn(const std::string& family);

// Tests replace the installed list; an empty list returns to the real one.
void SetInstalledFontsForTests(std::vector<std::string> families);
