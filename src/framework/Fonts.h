#pragma once

#include <string>

// The installed font families, in the framework's order.
int FontCount();
std::string Font(int index);
