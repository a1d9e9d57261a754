/*
 * Both calls take their arguments and do nothing with them.
 */
#include "platform/CarbonWindowAttributes.h"

void CarbonWindowAttributes::Attribute(Window*, int32_t, bool) {}

void CarbonWindowAttributes::StartDrag(Window*) {}
