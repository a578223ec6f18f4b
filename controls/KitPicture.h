#pragma once

// Embedded pictures of the kit's widgets: one place that knows where the
// build puts them, so the widgets name only their picture.

#include "QuorelResources.h"
#include "controls/HvsResor.h"

#define KIT_PICTURE(symbol) HvsResor::picture (QuorelResources::symbol, QuorelResources::symbol##Size)
